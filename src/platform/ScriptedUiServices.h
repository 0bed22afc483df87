#pragma once
// The test stand-in for the user: every text shown is recorded, every modal
// question is answered from a queue the test filled beforehand. A modal that
// nobody scripted is recorded and raises CUnscriptedModal instead of hanging.
#include "platform/UiServices.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class CUnscriptedModal : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class CScriptedUiServices final : public IUiServices {
public:
    enum class Kind { Message, ErrorReport, Prompt, Modal, FileChooser };

    struct Shown {
        Kind kind;
        std::string text;
        MsgIcon icon = MsgIcon::None;      // messages
        bool showIgnoreBox = false;        // error reports
        int buttonMask = 0;                // prompts
        int templateId = 0;                // other dialogs
        FileChoice fileChoice;             // file choosers (text: the initial name)
    };

    CScriptedUiServices();

    void AnswerMessage(MsgResult result = MsgResult::Ok);
    // `during` runs while the report is open, before it returns.
    void AnswerErrorReport(int result, bool tickIgnore = false, std::function<void()> during = {});
    void AnswerPrompt(int result);
    // A dialog of this template ends with `result`. With an action, its
    // window is built (hidden) and the action works it as the user would, by
    // control id; the code the dialog ended with then wins over `result`.
    using ModalAction = std::function<void(CDialog&)>;
    void AnswerModal(int templateId, int result, ModalAction action = {});
    // The next file chooser returns this path; nullopt stands for Cancel.
    void AnswerFile(std::optional<std::string> path);
    // From now on a modal that finds no answer of its kind in the queue gets
    // a default one instead of failing: OK for messages, Continue for I2C
    // error reports, Abort for prompts, Cancel for other dialogs and file
    // choosers. For runs over input nobody has read (seed corpus, fuzzing).
    void AnswerTheRestByDefault();

    std::vector<Shown> ShownSoFar() const;
    std::vector<std::string> TextsSoFar() const;
    std::size_t PendingAnswers() const;
    // Texts of modals that came without an answer in the queue.
    std::vector<std::string> Unscripted() const;
    // The same, emptied: for a test that provokes one on purpose.
    std::vector<std::string> TakeUnscripted();
    int WaitCursorDepth() const;
    // Programs started so far, each as its argument list.
    std::vector<std::vector<std::string>> StartedPrograms() const;
    // Every later start fails with this reason (empty: starts succeed).
    void FailProgramStarts(std::string reason);
    // Started program `index` (in start order) ends with this exit status,
    // as the running program would see it end.
    void EndStartedProgram(std::size_t index, int exitStatus);

    // Runs what other threads posted, on the calling thread; returns how many.
    int RunPosted();
    std::size_t PostedCount() const;

    MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
    int I2CErrorReport(const std::string& text, bool showIgnoreBox,
                       const std::function<void()>& onIgnoreAck) override;
    int Prompt(const std::string& text, int buttonMask) override;
    int RunModal(CDialog& dialog) override;
    std::optional<std::string> ChooseFile(const FileChoice& choice) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    std::string StartProgram(const std::vector<std::string>& argv, ProgramFailed onFailure = {}) override;
    bool IsUiThread() const override;
    void PostToUiThread(std::function<void()> work) override;

private:
    struct Answer {
        Kind kind;
        int result;
        bool tickIgnore;
        std::function<void()> during;
        int templateId = 0;
        ModalAction action;
        std::optional<std::string> path;
    };
    Answer Take(const Shown& shown);
    static Answer DefaultAnswer(Kind kind);

    mutable std::mutex m_mutex;
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    std::vector<std::string> m_unscripted;
    std::deque<std::function<void()>> m_posted;
    int m_waitCursor = 0;
    std::vector<std::vector<std::string>> m_started;
    std::vector<ProgramFailed> m_startedFailures;
    std::string m_startFailure;
    std::thread::id m_uiThread;
    bool m_answerByDefault = false;
};
