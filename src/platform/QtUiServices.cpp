/*
 * Shows message boxes, dialogs and file choosers with Qt widgets and starts outside programs.
 * Widgets may only be used on the application's thread, so the calls that open a window check the
 * thread before they do. From another thread MessageBox, I2CErrorReport, Prompt and RunModal queue
 * the display through PostToUiThread and return a fixed answer, while ChooseFile just returns
 * nothing. StartProgram works apart from this: it leaves a process object behind that reports a
 * failure and deletes itself when the program ends.
 */
#include "platform/QtUiServices.h"

#include "platform/AppContext.h"
#include "platform/ExitPath.h"

#include "common/I2CErrorDlg.h"
#include "common/PromptDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {

const char* const kCaption = "Lumbra";

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Modals cannot be shown from another thread: they are handed to the user
// interface and the caller goes on with the given answer. An Exit Program
// chosen there still ends the system.
template <typename Show>
int ShowLaterFromUiThread(IUiServices& ui, Show show, int answerNow)
{
    // The queued work holds its own copy of show, since it may run after the caller's frame is
    // gone.
    ui.PostToUiThread([show] {
        if (show() == kExitProgram)
            Ctx().Exit().Shutdown(0);
    });
    return answerNow;
}

} // namespace

MsgResult CQtUiServices::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons)
{
    // No widget can exist without the application object, so the text goes to standard error and
    // the answer is Ok whatever the buttons.
    if (!qApp) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgResult::Ok;
    }
    if (!IsUiThread()) {
        // The posted box's answer is dropped. The caller gets Cancel for YesNo too, although that
        // box has no Cancel button.
        PostToUiThread([this, text, icon, buttons] { MessageBox(text, icon, buttons); });
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
    QMessageBox box(ToQtIcon(icon), kCaption, QString::fromStdString(text));
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return MsgResult::Ok;
    }
}

int CQtUiServices::I2CErrorReport(const std::string& text, bool showIgnoreBox,
                                  const std::function<void()>& onIgnoreAck)
{
    if (!IsUiThread()) {
        // Text and callback are captured by value, since the caller's references may be gone when
        // the report opens.
        return ShowLaterFromUiThread(
            *this, [this, text, showIgnoreBox, onIgnoreAck] { return I2CErrorReport(text, showIgnoreBox, onIgnoreAck); },
            kReportContinue);
    }
    CI2CErrorDlg dialog(showIgnoreBox);
    dialog.SetMessage(text);
    if (onIgnoreAck)
        dialog.SetIgnoreAction(onIgnoreAck);
    dialog.DoModal();
    return dialog.GetResult() == kExitProgram ? kExitProgram : kReportContinue;
}

int CQtUiServices::Prompt(const std::string& text, int buttonMask)
{
    if (!IsUiThread()) {
        return ShowLaterFromUiThread(
            *this, [this, text, buttonMask] { return Prompt(text, buttonMask); }, kPromptAbort);
    }
    CPromptDlg dialog(buttonMask);
    dialog.SetMessage(text);
    dialog.DoModal();
    // A dialog that ends with result 0 counts as Abort.
    return dialog.GetResult() == 0 ? kPromptAbort : dialog.GetResult();
}

int CQtUiServices::RunModal(CDialog& dialog)
{
    if (!IsUiThread()) {
        // No window can open here: the text goes to the user interface, the
        // caller gets Cancel.
        const std::string text = dialog.ScriptText();
        PostToUiThread([this, text] { MessageBox(text, MsgIcon::None, MsgButtons::Ok); });
        return IDCANCEL;
    }
    return dialog.RunModalLoop();
}

std::optional<std::string> CQtUiServices::ChooseFile(const FileChoice& choice)
{
    // Only the user-interface thread can ask; elsewhere the answer is Cancel.
    if (!qApp || !IsUiThread())
        return std::nullopt;
    const QString initial = QString::fromStdString(choice.initialName);
    // A wildcard makes the initial name a filter: *.txt gives "*.txt;;All files (*)" and only the
    // folder as start. A plain name is joined to the folder: /data and a.txt start at /data/a.txt.
    const bool isPattern = initial.contains('*') || initial.contains('?');
    QString filter = isPattern ? initial + ";;" : QString();
    filter += QStringLiteral("All files (*)");
    QString start = QString::fromStdString(choice.folder);
    if (!isPattern && !initial.isEmpty())
        start = start.isEmpty() ? initial : start + '/' + initial;
    QFileDialog dialog(QApplication::activeWindow(), QString(), start, filter);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The chooser adds the default extension itself, so that its question
    // before replacing a file is about the file that will be written.
    dialog.setDefaultSuffix(QString::fromStdString(choice.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    if (QFileInfo(path).suffix().isEmpty() && !choice.defaultExtension.empty())
        path += '.' + QString::fromStdString(choice.defaultExtension);
    return path.toStdString();
}

void CQtUiServices::BeginWaitCursor()
{
    // Qt stacks override cursors, so each begin needs its own end before the earlier cursor
    // returns.
    if (qApp && IsUiThread())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUiServices::EndWaitCursor()
{
    if (qApp && IsUiThread())
        QApplication::restoreOverrideCursor();
}

std::string CQtUiServices::StartProgram(const std::vector<std::string>& argv, ProgramFailed onFailure)
{
    if (argv.empty())
        return "No program to start.";
    // The process is not waited for; it tells how it ended when it ends,
    // and lives on if the program ends first (nothing deletes it then).
    auto* process = new QProcess;
    process->setProgram(QString::fromStdString(argv.front()));
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i)
        arguments << QString::fromStdString(argv[i]);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Counted before the start, because destroyed lowers the count on both paths, failed start
    // included. The lambda holds its own share of the counter, which may therefore outlive this
    // object.
    ++*m_running;
    QObject::connect(process, &QObject::destroyed, [running = m_running] { --*running; });
    QObject::connect(process, &QProcess::finished, process,
                     [process, onFailure = std::move(onFailure)](int exitCode, QProcess::ExitStatus status) {
                         // The object is still emitting its signal here, so deletion waits for the
                         // event loop.
                         process->deleteLater();
                         // A crash has no usable exit code and is passed on as -1; a normal exit
                         // with 3 is passed on as 3, and 0 stays silent.
                         const int exitStatus = status == QProcess::NormalExit ? exitCode : -1;
                         if (exitStatus != 0 && onFailure)
                             onFailure(exitStatus);
                     });
    process->start();
    // Blocks until the program has started or the wait fails, so that the reason can be the return
    // value; an empty string means started.
    if (!process->waitForStarted()) {
        const std::string reason = "Cannot start " + argv.front() + ": " + process->errorString().toStdString();
        delete process;
        return reason;
    }
    return {};
}

bool CQtUiServices::IsUiThread() const
{
    return qApp && QThread::currentThread() == qApp->thread();
}

void CQtUiServices::PostToUiThread(std::function<void()> work)
{
    // Without an application object there is no event loop to queue on, so the work runs at once
    // on the calling thread.
    if (!qApp)
        return work();
    // Queued even when the caller is already on the user-interface thread: the work starts only
    // after control returns to an event loop.
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}
