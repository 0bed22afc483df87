/*
 * Answers user-interface calls on one thread with fixed replies and counts them instead of opening
 * windows. A CQuietUiScope puts its CQuietUi in t_quietUi, where OfThread finds it, and its
 * destructor puts the former pointer back. Scopes must therefore end on the thread that began
 * them, innermost first.
 */
#include "platform/QuietUi.h"

#include "common/DialogTemplate.h"
#include "platform/AppContext.h"

namespace {
thread_local IUiServices* t_quietUi = nullptr;
} // namespace

class CQuietUiScope::CQuietUi : public IUiServices {
public:
    explicit CQuietUi(IUiServices& real) : m_real(real) {}

    unsigned Asked() const { return m_asked; }

    MsgResult MessageBox(const std::string&, MsgIcon, MsgButtons buttons) override
    {
        ++m_asked;
        switch (buttons) {
        case MsgButtons::Ok: return MsgResult::Ok;
        case MsgButtons::YesNo: return MsgResult::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: break;
        }
        return MsgResult::Cancel;
    }
    int I2CErrorReport(const std::string&, bool, const std::function<void()>&) override
    {
        ++m_asked;
        return kReportContinue;
    }
    int Prompt(const std::string&, int) override
    {
        ++m_asked;
        return kPromptAbort;
    }
    int RunModal(CDialog&) override
    {
        ++m_asked;
        return IDCANCEL;
    }
    std::optional<std::string> ChooseFile(const FileChoice&) override
    {
        ++m_asked;
        return std::nullopt;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    std::string StartProgram(const std::vector<std::string>&, ProgramFailed) override
    {
        // A non-empty text tells the caller that the start failed.
        ++m_asked;
        return "no program is started while a move is only tried";
    }
    bool IsUiThread() const override { return m_real.IsUiThread(); }
    // The work is dropped, not kept for later.
    void PostToUiThread(std::function<void()>) override { ++m_asked; }

private:
    IUiServices& m_real;
    // Counts this scope alone; a nested scope's calls do not add to the outer one.
    unsigned m_asked = 0;
};

// Ctx().Ui() is asked before t_quietUi changes, so m_real is what was in force outside this scope.
CQuietUiScope::CQuietUiScope() : m_outer(t_quietUi), m_quiet(std::make_unique<CQuietUi>(Ctx().Ui()))
{
    t_quietUi = m_quiet.get();
}

CQuietUiScope::~CQuietUiScope()
{
    t_quietUi = m_outer;
}

unsigned CQuietUiScope::Asked() const
{
    return m_quiet->Asked();
}

IUiServices* CQuietUiScope::OfThread()
{
    return t_quietUi;
}
