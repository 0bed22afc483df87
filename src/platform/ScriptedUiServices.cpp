/*
 * Stands in for the user: modal calls take prepared answers from a queue instead of waiting for
 * input. The Answer methods fill m_answers in the order the calls are expected, and Take records
 * each call in m_shown and checks it against the front entry. A call that does not fit gets a
 * default answer or throws CUnscriptedModal. Posted work waits in m_posted until RunPosted runs
 * it. m_mutex guards the shared lists and counters, and callbacks run with it released.
 */
#include "platform/ScriptedUiServices.h"

#include "common/Dialog.h"
#include "common/DialogTemplate.h"

#include <utility>

namespace {
const char* KindName(CScriptedUiServices::Kind kind)
{
    switch (kind) {
    case CScriptedUiServices::Kind::Message: return "message box";
    case CScriptedUiServices::Kind::ErrorReport: return "I2C error report";
    case CScriptedUiServices::Kind::Prompt: return "prompt";
    case CScriptedUiServices::Kind::Modal: return "dialog";
    case CScriptedUiServices::Kind::FileChooser: return "file chooser";
    }
    return "modal";
}
} // namespace

// The constructing thread counts as the user-interface thread from then on.
CScriptedUiServices::CScriptedUiServices() : m_uiThread(std::this_thread::get_id()) {}

void CScriptedUiServices::AnswerMessage(MsgResult result)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({Kind::Message, static_cast<int>(result), false, {}});
}

void CScriptedUiServices::AnswerErrorReport(int result, bool tickIgnore, std::function<void()> during)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({Kind::ErrorReport, result, tickIgnore, std::move(during)});
}

void CScriptedUiServices::AnswerPrompt(int result)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({Kind::Prompt, result, false, {}});
}

void CScriptedUiServices::AnswerTheRestByDefault()
{
    std::lock_guard lock(m_mutex);
    // Stays in force; Take still prefers a fitting queued answer.
    m_answerByDefault = true;
}

CScriptedUiServices::Answer CScriptedUiServices::DefaultAnswer(Kind kind)
{
    switch (kind) {
    case Kind::Message: return {kind, static_cast<int>(MsgResult::Ok), false, {}};
    case Kind::ErrorReport: return {kind, kReportContinue, false, {}};
    case Kind::Prompt: return {kind, kPromptAbort, false, {}};
    case Kind::Modal: return {kind, IDCANCEL, false, {}};
    case Kind::FileChooser: break;
    }
    // The file chooser uses path, not result; its empty path means nothing was chosen.
    return {kind, 0, false, {}};
}

CScriptedUiServices::Answer CScriptedUiServices::Take(const Shown& shown)
{
    std::lock_guard lock(m_mutex);
    // Recorded before the match, so a refused call is also in ShownSoFar.
    m_shown.push_back(shown);
    // Only the front entry is compared, with no search further back. With a prompt and then a
    // message queued, a message box fails to match and both entries stay. A modal must also match
    // by template number.
    if (m_answers.empty() || m_answers.front().kind != shown.kind
        || (shown.kind == Kind::Modal && m_answers.front().templateId != shown.templateId)) {
        if (m_answerByDefault)
            return DefaultAnswer(shown.kind);
        std::string what = std::string("unscripted ") + KindName(shown.kind) + ": " + shown.text;
        if (!m_answers.empty())
            what += std::string(" (the script expected a ") + KindName(m_answers.front().kind)
                    + (m_answers.front().kind == Kind::Modal ? " of template " + std::to_string(m_answers.front().templateId) : "")
                    + ")";
        if (shown.kind == Kind::Modal)
            what += " [template " + std::to_string(shown.templateId) + "]";
        // Kept as well as thrown, so the mismatch can still be read if a caller catches the
        // exception.
        m_unscripted.push_back(what);
        throw CUnscriptedModal(what);
    }
    // Returned by value: the lock ends with this method, so the answer's callbacks may call back
    // into this object.
    Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

MsgResult CScriptedUiServices::MessageBox(const std::string& text, MsgIcon icon, MsgButtons)
{
    return static_cast<MsgResult>(Take({Kind::Message, text, icon, false, 0}).result);
}

int CScriptedUiServices::I2CErrorReport(const std::string& text, bool showIgnoreBox,
                                        const std::function<void()>& onIgnoreAck)
{
    const Answer answer = Take({Kind::ErrorReport, text, MsgIcon::None, showIgnoreBox, 0});
    // The tick counts only when the report offers the box and has a handler; it comes before
    // during.
    if (answer.tickIgnore && showIgnoreBox && onIgnoreAck)
        onIgnoreAck();
    if (answer.during)
        answer.during();
    return answer.result;
}

int CScriptedUiServices::Prompt(const std::string& text, int buttonMask)
{
    return Take({Kind::Prompt, text, MsgIcon::None, false, buttonMask}).result;
}

void CScriptedUiServices::AnswerModal(int templateId, int result, ModalAction action)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({Kind::Modal, result, false, {}, templateId, std::move(action)});
}

void CScriptedUiServices::AnswerFile(std::optional<std::string> path)
{
    std::lock_guard lock(m_mutex);
    Answer answer{Kind::FileChooser, 0, false, {}};
    answer.path = std::move(path);
    m_answers.push_back(std::move(answer));
}

std::optional<std::string> CScriptedUiServices::ChooseFile(const FileChoice& choice)
{
    Shown shown{Kind::FileChooser, choice.initialName};
    shown.fileChoice = choice;
    return Take(shown).path;
}

int CScriptedUiServices::RunModal(CDialog& dialog)
{
    Shown shown{Kind::Modal, dialog.ScriptText()};
    shown.templateId = dialog.GetTemplateId();
    const Answer answer = Take(shown);
    // Without an action the dialog is not created and the scripted result stands.
    if (!answer.action)
        return answer.result;
    dialog.Create();
    answer.action(dialog);
    // An action that ended the dialog decides the result; otherwise the scripted one is used.
    return dialog.HasEnded() ? dialog.GetModalResult() : answer.result;
}

void CScriptedUiServices::BeginWaitCursor()
{
    std::lock_guard lock(m_mutex);
    ++m_waitCursor;
}

void CScriptedUiServices::EndWaitCursor()
{
    std::lock_guard lock(m_mutex);
    --m_waitCursor;
}

std::string CScriptedUiServices::StartProgram(const std::vector<std::string>& argv, ProgramFailed onFailure)
{
    std::lock_guard lock(m_mutex);
    m_started.push_back(argv);
    // One entry is added for each start, so an index fits both lists. A start made to fail gets an
    // empty callback, as no program ran that could end.
    m_startedFailures.push_back(m_startFailure.empty() ? std::move(onFailure) : ProgramFailed());
    return m_startFailure;
}

void CScriptedUiServices::EndStartedProgram(std::size_t index, int exitStatus)
{
    // The callback is copied under the lock and called after it, because a callback that uses this
    // object would otherwise lock m_mutex twice. An index past the end leaves it empty and nothing
    // happens.
    ProgramFailed onFailure;
    {
        std::lock_guard lock(m_mutex);
        if (index < m_startedFailures.size())
            onFailure = m_startedFailures[index];
    }
    if (exitStatus != 0 && onFailure)
        onFailure(exitStatus);
}

std::vector<std::vector<std::string>> CScriptedUiServices::StartedPrograms() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

void CScriptedUiServices::FailProgramStarts(std::string reason)
{
    std::lock_guard lock(m_mutex);
    m_startFailure = std::move(reason);
}

bool CScriptedUiServices::IsUiThread() const
{
    return std::this_thread::get_id() == m_uiThread;
}

void CScriptedUiServices::PostToUiThread(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    // Kept even when the caller is on the user-interface thread; nothing runs until RunPosted.
    m_posted.push_back(std::move(work));
}

int CScriptedUiServices::RunPosted()
{
    int ran = 0;
    for (;;) {
        // The lock is released before work runs, so work may post more. That is run in this same
        // call: one item that posts a second gives a return value of 2.
        std::function<void()> work;
        {
            std::lock_guard lock(m_mutex);
            if (m_posted.empty())
                return ran;
            work = std::move(m_posted.front());
            m_posted.pop_front();
        }
        work();
        ++ran;
    }
}

std::size_t CScriptedUiServices::PostedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_posted.size();
}

std::vector<CScriptedUiServices::Shown> CScriptedUiServices::ShownSoFar() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

std::vector<std::string> CScriptedUiServices::TextsSoFar() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const Shown& s : m_shown)
        texts.push_back(s.text);
    return texts;
}

std::size_t CScriptedUiServices::PendingAnswers() const
{
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

std::vector<std::string> CScriptedUiServices::Unscripted() const
{
    std::lock_guard lock(m_mutex);
    return m_unscripted;
}

std::vector<std::string> CScriptedUiServices::TakeUnscripted()
{
    std::lock_guard lock(m_mutex);
    // Empties the list too, so the next call returns only what came since.
    return std::exchange(m_unscripted, {});
}

int CScriptedUiServices::WaitCursorDepth() const
{
    std::lock_guard lock(m_mutex);
    // Zero when begins and ends balance, negative when ends outnumber begins.
    return m_waitCursor;
}
