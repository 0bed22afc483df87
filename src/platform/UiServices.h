#pragma once
// Everything the system asks of the user goes through here: message boxes,
// the I2C error report, the three-button prompt of command files, file
// choosers, the wait cursor. The program shows real dialogs; tests answer
// from a script.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDialog;

enum class MsgIcon { None, Information, Exclamation, Stop, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// What a file chooser asks for. initialName is a name or a pattern such as
// "*.TXT" (a pattern becomes the filter); defaultExtension is added to a
// chosen name that has none; folder is where the chooser starts (empty: the
// current folder). A save asks before an existing file is replaced.
struct FileChoice {
    bool save = false;
    std::string initialName;
    std::string defaultExtension;
    std::string folder;
};

// Results of the I2C error report and of the prompt.
constexpr int kPromptContinue = 1;
constexpr int kPromptAbort = 2;
constexpr int kReportContinue = 2;
constexpr int kExitProgram = 4;

class IUiServices {
public:
    virtual ~IUiServices() = default;

    virtual MsgResult MessageBox(const std::string& text, MsgIcon icon = MsgIcon::None,
                                 MsgButtons buttons = MsgButtons::Ok) = 0;

    // The I2C Error Report, modal. Returns kReportContinue or kExitProgram.
    // onIgnoreAck runs the moment the "Ignore I2C Acknowledge Errors" box
    // becomes ticked; the box is hidden when showIgnoreBox is false.
    virtual int I2CErrorReport(const std::string& text, bool showIgnoreBox,
                               const std::function<void()>& onIgnoreAck) = 0;

    // Abort / Continue / Exit Program. buttonMask bit 0 enables Continue,
    // bit 1 Abort, bit 2 Exit Program. Returns kPromptContinue, kPromptAbort
    // or kExitProgram.
    virtual int Prompt(const std::string& text, int buttonMask) = 0;

    // Runs a dialog modally and returns the code it ended with.
    virtual int RunModal(CDialog& dialog) = 0;

    // The chosen file's path; nullopt when the user cancels.
    virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Starts a program (the text editor) without waiting for it: argv[0] is
    // the program, the rest its arguments, passed as they are (no shell).
    // Returns an empty text when it started, else the reason it did not.
    // A program can start and still fail (a launcher that finds no
    // application, say): when it later ends with an exit status other than
    // 0, `onFailure` runs on the user-interface thread with that status (-1
    // when it crashed).
    using ProgramFailed = std::function<void(int exitStatus)>;
    virtual std::string StartProgram(const std::vector<std::string>& argv, ProgramFailed onFailure = {}) = 0;

    // Windows live on the user-interface thread only. Another thread that
    // must tell the user something hands the work over with PostToUiThread
    // and goes on without waiting for it.
    virtual bool IsUiThread() const = 0;
    virtual void PostToUiThread(std::function<void()> work) = 0;
};
