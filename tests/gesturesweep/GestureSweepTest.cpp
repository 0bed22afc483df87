// The gesture sweep. The program is started on a module of its own (a
// QMD6634 decoder at 0xB8 and a QME1205 encoder); every item of its menus
// is a gesture, and so is every move on every control of every window the
// menus open (a button clicked, a list's next entry chosen, an up-down
// stepped, a slider moved; the windows' pages, tab by tab, included), found
// from the menus and the windows' control registries; a move a property
// page keeps until Apply is made with the sheet's Apply after it, and a
// sheet's OK, Cancel and Apply are gestures of their own. A modal dialog a
// gesture shows is walked the same way, from its registry as the gesture
// builds it: the gesture with the dialog answered by each move and its OK,
// by its OK alone and by its Cancel. A gesture that starts the polling
// worker keeps it at its wait point; the worker's first pass after the
// gesture is swept on its own. Each
// gesture is made once clean, then again on a new start with one fault:
// every chip gone, one NACK at each message of the clean run (a run of
// alike messages at its first two and its last), and the clock held past
// its time-out in each read. Each faulted gesture brings at most one
// dialog, sends nothing after a time-out, and writes no bit nobody read or
// chose; a fault that struck reaches the user. Each gesture that goes onto
// the bus is made again with the polling worker beside it, after the worker
// met every chip gone or the clock held and handed its report on: a held
// bus keeps the gesture off the wire and without a dialog of its own, and
// no device is reported twice. And each is made with the worker running
// free beside it, the fault placed at each message of the clean run on
// whichever thread reaches the bus then, every placement again and again
// (plainly, and with both threads delayed at seeded random points): no
// choice is dropped in silence, no page shows what the chip does not hold,
// one failure is one dialog, and after a time-out neither thread sends.
#include "common/Dialog.h"
#include "i2c/I2CReportRun.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/MenuIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimRegisterChip.h"
#include "support/ControlMoves.h"
#include "support/Eventually.h"
#include "support/FaultSweep.h"
#include "support/LiveControlValues.h"
#include "support/ScriptedStartFixture.h"
#include "vbi/MyWinThread.h"
#include "vbi/VbiFifoData.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDecoderFullIndex = 5; // QMD6634PFP in the full list
constexpr int kEncoderFullIndex = 3; // QME1205

// How a modal dialog a gesture shows is answered: by its OK alone (control
// IDOK), by its Cancel (control IDCANCEL), or by a move with its OK after it.
struct ModalAnswer {
    int dialog = 0; // its template; 0: the dialog is answered with Cancel, as a user unseen
    int control = 0;
    CMove move{0, CMoveKind::Click};
};

// A gesture: a menu command, or a button of a window a menu command opened
// (on the tab of its window that shows it); with a modal dialog it shows
// answered as the user would.
struct Gesture {
    int command = 0;
    int tab = -1;
    int templateId = 0;
    int control = 0;
    std::string name;
    CMove move{0, CMoveKind::Click};
    bool onPage = false;  // a control of a property page
    bool applied = false; // the move on a property page, then the sheet's Apply
    int sheetButton = 0;  // a button of the page's sheet (OK, Cancel, Apply), on its own
    ModalAnswer modal;
};

// Menu commands that leave the program or stand for it whole, not gestures
// on the module.
bool IsSwept(int command)
{
    return command != ID_APP_EXIT && command != ID_APP_ABOUT && !(command >= ID_WINDOW_FIRST && command < ID_WINDOW_FIRST + 10)
           && command != ID_FILE_NEW_SETTINGS && command != ID_FILE_OPEN_SETTINGS && command != ID_FILE_APPEND_SETTINGS
           && command != ID_FILE_SAVE_SETTINGS_AS && !(command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + 16);
}

// Every visible window's tab widget, in a fixed order.
std::vector<QTabWidget*> TabsOfOpenWindows()
{
    std::vector<QTabWidget*> tabs;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            for (QTabWidget* tab : top->findChildren<QTabWidget*>())
                tabs.push_back(tab);
    return tabs;
}

// The dialogs (windows and pages) shown now.
std::vector<CDialog*> ShownDialogs()
{
    std::vector<CDialog*> dialogs;
    for (QWidget* widget : QApplication::allWidgets())
        if (CDialog* dialog = CDialog::FromWindow(widget); dialog != nullptr && widget->isVisible())
            dialogs.push_back(dialog);
    return dialogs;
}

// What the polling worker does beside a gesture: nothing (it is off); it
// polls; it has met every chip gone, or the clock held past its time-out,
// and queued its report before the gesture starts.
enum class Beside { NoPolling, Polling, ChipsGone, ClockHeld };

// What the polling worker a gesture started does once the gesture is done:
// it is kept at its wait point and stopped; it polls; it meets every chip
// gone, or the clock held past its time-out, in its first pass.
enum class Started { Held, Polls, ChipsGone, ClockHeld };

// A port that now and then keeps the thread reaching it waiting a little,
// at points a seed decides: the worker's passes and a gesture's messages
// meet where plain runs do not make them meet.
class CDelayingPort final : public IPortIo {
public:
    CDelayingPort(IPortIo& port, unsigned seed) : m_port(port), m_random(seed) {}
    BYTE Read(WORD port) override
    {
        Delay();
        return m_port.Read(port);
    }
    void Write(WORD port, BYTE value) override
    {
        Delay();
        m_port.Write(port, value);
    }
    bool CanReach(WORD port) const override { return m_port.CanReach(port); }
    const char* Describe() const override { return m_port.Describe(); }

private:
    void Delay()
    {
        unsigned wait = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_random() % 128 == 0)
                wait = m_random() % 400;
        }
        if (wait != 0)
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }

    IPortIo& m_port;
    std::mutex m_mutex;
    std::mt19937 m_random;
};

// What a chip of the module holds in a register (nothing for a model
// without a register file).
std::optional<BYTE> ChipHolds(const CSimBoard& board, BYTE address, int reg)
{
    const std::shared_ptr<CSimSlave> slave = board.SlaveAt(address);
    if (const auto decoder = std::dynamic_pointer_cast<CSimDecoder>(slave))
        return decoder->Peek(static_cast<BYTE>(reg));
    if (const auto chip = std::dynamic_pointer_cast<CSimRegisterChip>(slave))
        return chip->GetRegister(static_cast<BYTE>(reg));
    return std::nullopt;
}

// One start of the program on its module, with its windows.
class GestureCase : public SweepCase {
public:
    explicit GestureCase(Gesture gesture, Beside beside = Beside::NoPolling, Started started = Started::Held)
        : m_gesture(std::move(gesture)), m_beside(beside), m_started(started)
    {
    }
    ~GestureCase() override { CloseWindows(); }

    // Its windows go before another start's: left open, one of them would
    // be activated in that start's modal loops and go onto its bus.
    void CloseWindows()
    {
        m_target = nullptr;
        m_view.reset();
        m_frame.reset();
    }

    void SetUp() override
    {
        board.SetFollowsConfiguration(true);
        AnswerConfigWithDecoderAndEncoder(test.ui, kDecoderFullIndex, kEncoderFullIndex);
        // The decoder's default turns polling on at start; without the
        // worker the bus messages of a gesture are its own, with it they mix
        // with its passes at times of their own. Without it, the worker the
        // start brings is held at its wait point from the polling dialog on,
        // and stopped there: a first pass that came or did not come before
        // the stop would start each run on other chip contents.
        const bool noPolling = m_beside == Beside::NoPolling;
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, noPolling ? IDCANCEL : IDOK, [this, noPolling](CDialog&) {
            if (noPolling)
                Worker().SetHold(true);
        });
        m_frame = std::make_unique<CMainFrame>();
        m_view = std::make_unique<CLumbraView>(*m_frame);
        m_frame->SetCommandTarget([this](int command) { m_view->OnCommand(command); });
        m_view->OnInitialUpdate();
        if (noPolling) {
            m_view->SetRealTimePolling(0);
            Worker().SetHold(false);
        } else if (!Worker().HasThread())
            ADD_FAILURE() << "the polling worker did not start";
        if (m_gesture.control == 0)
            return;
        Trigger(m_gesture.command);
        if (m_gesture.tab >= 0) {
            const auto tabs = TabsOfOpenWindows();
            if (!tabs.empty())
                tabs.front()->setCurrentIndex(m_gesture.tab);
        }
        for (CDialog* dialog : ShownDialogs())
            if (dialog->GetTemplateId() == m_gesture.templateId) {
                m_target = dialog;
                m_targetFound = true;
                break;
            }
    }
    void Run() override
    {
        if (m_delaying)
            test.context.SetPort(m_delaying.get());
        if (m_beside == Beside::ClockHeld)
            HoldTheNextClock(); // only the bus's own state keeps the gesture off the line
        if (m_beside == Beside::ChipsGone || m_beside == Beside::ClockHeld) {
            // The worker ends on the failure it handed to the user; its
            // report waits for the user's answer while the gesture runs.
            AwaitTheWorkerOnTheFault([this] { return !Worker().HasThread(); });
            m_wireBeforeGesture = board.Events().size();
        }
        // A worker the gesture starts is held at its wait point until the
        // gesture is done, then stopped: its passes would mix with the
        // gesture's messages at times of their own.
        const bool workerWasAlive = Worker().HasThread();
        if (!workerWasAlive)
            Worker().SetHold(true);
        if (m_gesture.modal.dialog != 0)
            AnswerTheModal();
        if (const auto* page = dynamic_cast<CMyPage*>(m_target)) {
            for (int reg = 0; reg < 256; ++reg)
                m_chipBefore[reg] = ChipHolds(board, page->GetDevice()->GetI2CAddress() & 0xFE, reg);
            if (const auto* box = qobject_cast<QCheckBox*>(page->GetDlgItem(m_gesture.move.id));
                box != nullptr && m_gesture.move.kind == CMoveKind::Click)
                m_boxShownChecked = box->isChecked();
        }
        Act();
        m_startedTheWorker = !workerWasAlive && Worker().HasThread();
        if (m_startedTheWorker) {
            if (m_started != Started::Held)
                LetTheStartedWorkerRun();
            m_view->SetRealTimePolling(0);
        }
        Worker().SetHold(false);
        if (m_beside == Beside::NoPolling) {
            if (m_startedTheWorker)
                test.ui.RunPosted(); // what the worker handed on, as the event loop shows it
            return;
        }
        m_messagesAfterFault = board.MessagesAfterFault();
        m_gestureWire = board.Events().substr(std::min(m_wireBeforeGesture, board.Events().size()));
        m_view->SetRealTimePolling(0);
        // The stop waits a second at most: a pass slowed by the port's
        // cost runs on over a record, as it does beside a slow bus. The run
        // is judged once it has ended and what it handed on has been shown.
        if (!Eventually([this] { return !Worker().HasThread(); }))
            ADD_FAILURE() << "the polling worker did not end after it was stopped";
        test.ui.RunPosted(); // the worker's report, as the event loop shows it
    }
    bool SamplesRepeats() const override { return true; }

    // The gesture's own act: the menu command, or the move on its window.
    void Act()
    {
        if (m_gesture.control == 0)
            Trigger(m_gesture.command);
        else if (auto* page = dynamic_cast<CMyPage*>(m_target); page != nullptr && m_gesture.sheetButton != 0)
            page->GetSheet()->ClickButton(m_gesture.sheetButton);
        else if (m_target != nullptr) {
            Make(*m_target, m_gesture.move);
            if (auto* page = dynamic_cast<CMyPage*>(m_target); page != nullptr && m_gesture.applied)
                page->GetSheet()->ClickButton(IDC_SHEET_APPLY);
        }
    }

    void Trigger(int command)
    {
        if (QAction* item = m_frame->FindCommand(command))
            item->trigger();
    }
    CMainFrame& Frame() { return *m_frame; }
    bool Found() const
    {
        return (m_gesture.control == 0 || m_targetFound)
               && (m_gesture.modal.dialog == 0 || m_modalShownAt.has_value());
    }
    // Where in the run's bus events the modal dialog came up.
    std::size_t ModalShownAt() const { return m_modalShownAt.value_or(0); }
    // The gesture started the polling worker (held at its wait point and
    // stopped once the gesture was done).
    bool StartedTheWorker() const { return m_startedTheWorker; }
    bool WorkerMetTheFault() const { return m_workerMetTheFault; }
    // What the worker was doing when the wait for it gave up.
    const std::string& WorkerState() const { return m_workerState; }
    // The bus events from the gesture's start (with the worker beside).
    const std::string& GestureWire() const { return m_gestureWire; }
    // The messages begun after the one the placed fault struck, by the time
    // the gesture was done (with the worker beside).
    int MessagesAfterFault() const { return m_messagesAfterFault; }
    // The bus events of the worker the gesture started, from its wait point.
    const std::string& WorkerWire() const { return m_workerWire; }
    // The window the gesture's move was made on (null for a menu command).
    CDialog* Target() const { return m_target; }
    // What the chip of the gesture's page held in a register as the gesture
    // began (nothing for a model without a register file).
    std::optional<BYTE> ChipBefore(int reg) const
    {
        const auto found = m_chipBefore.find(reg);
        return found != m_chipBefore.end() ? found->second : std::nullopt;
    }
    // For a click on a page's check box: whether the box showed checked as
    // the user clicked it.
    std::optional<bool> BoxShownChecked() const { return m_boxShownChecked; }
    // Before Perform: every port access of the run (the start's aside: the
    // module follows the configuration through the port) may be delayed, as
    // `seed` decides.
    void DelayAtRandom(unsigned seed) { m_delaying = std::make_unique<CDelayingPort>(board, seed); }

private:
    CMyWinThread& Worker() { return m_view->GetDeviceManager()->GetVbiFifoData()->Worker(); }

    // The gesture's modal dialog is answered as the gesture says.
    void AnswerTheModal()
    {
        if (test.ui.PendingAnswers() != 0)
            ADD_FAILURE() << "answers of the start were left over";
        const ModalAnswer& answer = m_gesture.modal;
        test.ui.AnswerModal(answer.dialog, IDCANCEL, [this, &answer](CDialog& dialog) {
            m_modalShownAt = board.Events().size();
            if (answer.control == IDCANCEL) {
                Dismiss(dialog, IDCANCEL);
                return;
            }
            if (answer.control != IDOK)
                Make(dialog, answer.move);
            if (!dialog.HasEnded())
                Dismiss(dialog, IDOK);
        });
    }
    // The slave holds the clock after the address byte of the next message
    // past its time-out (in virtual time), and the line is free again soon
    // after. Placed under the module's lock, as every fault a polling worker
    // may meet: a port access of the worker sees the fault whole or not at
    // all. (One placed halfway through an access took the stretch at the
    // time an access is given while no line depends on time: a stretch
    // ended long ago, which the worker never met.)
    void HoldTheNextClock()
    {
        board.SetAccessCost(std::chrono::milliseconds(1));
        board.ChangeFaults([](CSimFaults& faults) {
            faults.StretchAfterByte(0, CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(5));
        });
    }
    // Waits for the worker to show it met the fault; where it never does,
    // what it was doing goes with the failure.
    template <typename Met>
    void AwaitTheWorkerOnTheFault(Met met)
    {
        const std::size_t placedAt = board.Events().size();
        m_workerMetTheFault = Eventually(met);
        if (m_workerMetTheFault)
            return;
        const std::string since = board.Events().substr(std::min(placedAt, board.Events().size()));
        std::ostringstream state;
        state << "worker: thread " << (Worker().HasThread() ? "alive" : "ended") << ", "
              << (Worker().IsIdle() ? "idle" : "in a pass") << (Worker().IsHeld() ? ", held" : "")
              << "; unanswered reports: " << bus.HasUnansweredReports() << "; held clocks: " << bus.GetHeldClocks()
              << "; " << since.size() << " bus event characters since the fault, the last: "
              << since.substr(since.size() > 300 ? since.size() - 300 : 0);
        m_workerState = state.str();
    }

    // The worker the gesture started goes from its wait point, with the
    // fault placed then: what it meets is its first pass's.
    void LetTheStartedWorkerRun()
    {
        if (m_started == Started::ChipsGone) {
            const std::vector<BYTE> addresses = board.Addresses();
            board.ChangeFaults([&addresses](CSimFaults& faults) {
                for (const BYTE address : addresses) {
                    faults.NackAt(address, SimPhase::AddressWrite);
                    faults.NackAt(address, SimPhase::AddressRead);
                }
            });
        }
        if (m_started == Started::ClockHeld)
            HoldTheNextClock();
        const std::size_t before = board.Events().size();
        Worker().SetHold(false);
        if (m_started == Started::Polls)
            AwaitTheWorkerOnTheFault([&] { return board.Events().find('P', before) != std::string::npos; });
        else
            AwaitTheWorkerOnTheFault([this] { return !Worker().HasThread(); });
        Worker().SetHold(true);
        m_view->SetRealTimePolling(0);
        m_workerWire = board.Events().substr(before);
    }
    // The dialog's own button, or the key a user presses where it has none.
    static void Dismiss(CDialog& dialog, int button)
    {
        if (auto* widget = dialog.GetDlgItem(button); widget != nullptr && widget->isVisibleTo(dialog.Window()))
            dialog.ClickItem(button);
        else if (button == IDOK)
            dialog.PressEnter();
        else
            dialog.PressEscape();
    }

    Gesture m_gesture;
    Beside m_beside;
    Started m_started;
    std::unique_ptr<CDelayingPort> m_delaying;
    bool m_workerMetTheFault = false;
    std::string m_workerState;
    std::string m_workerWire;
    std::size_t m_wireBeforeGesture = 0;
    std::string m_gestureWire;
    int m_messagesAfterFault = 0;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CLumbraView> m_view;
    CDialog* m_target = nullptr;
    // The window was there, also after its windows were closed.
    bool m_targetFound = false;
    std::optional<std::size_t> m_modalShownAt;
    std::map<int, std::optional<BYTE>> m_chipBefore;
    std::optional<bool> m_boxShownChecked;
    bool m_startedTheWorker = false;
};

// What a move does, for the sweep's messages: a button's text, the entry
// chosen, the step or the slider's position.
std::string DescribeMove(const CDialog& dialog, const CMove& move)
{
    switch (move.kind) {
    case CMoveKind::Click:
        if (auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(move.id)))
            return "\"" + button->text().toStdString() + "\"";
        return "clicked";
    case CMoveKind::Choose: return "entry " + std::to_string(move.to) + " chosen";
    case CMoveKind::Step: return "stepped " + std::to_string(move.to);
    case CMoveKind::Drag: return "dragged to " + std::to_string(move.to);
    }
    return {};
}

// A menu command of the program, with its text.
struct MenuCommand {
    int command = 0;
    std::string text;
};

// The menu commands, in the menus' order, from one start of the program.
std::vector<MenuCommand> SweptMenuCommands()
{
    std::vector<MenuCommand> commands;
    GestureCase start(Gesture{});
    start.SetUp();
    std::vector<QMenu*> pending;
    const auto bar = start.Frame().menuBar()->actions();
    for (auto popup = bar.rbegin(); popup != bar.rend(); ++popup)
        if ((*popup)->menu())
            pending.push_back((*popup)->menu());
    std::set<int> seen;
    while (!pending.empty()) {
        QMenu* menu = pending.back();
        pending.pop_back();
        for (QAction* item : menu->actions()) {
            if (item->menu() != nullptr)
                pending.push_back(item->menu());
            else if (const int command = item->data().toInt();
                     command != 0 && item->isEnabled() && IsSwept(command) && seen.insert(command).second)
                commands.push_back({command, item->text().toStdString()});
        }
    }
    return commands;
}

void PrintTo(const MenuCommand& menu, std::ostream* out)
{
    *out << menu.text;
}

// The menu command as a gesture, and the buttons of the windows it opens.
struct Walk {
    std::vector<Gesture> gestures;
    int windows = 0;
};

Walk WalkTheCommand(const MenuCommand& menu)
{
    Walk walk;
    const int command = menu.command;
    walk.gestures.push_back({command, -1, 0, 0, "menu command \"" + menu.text + "\""});
    GestureCase opened(Gesture{});
    opened.SetUp();
    std::set<CDialog*> before;
    for (CDialog* dialog : ShownDialogs())
        before.insert(dialog);
    opened.Trigger(command);
    const auto tabs = TabsOfOpenWindows();
    const int tabCount = tabs.empty() ? 1 : tabs.front()->count();
    std::set<std::pair<int, int>> listed;
    std::set<CDialog*> windows;
    for (int tab = 0; tab < tabCount; ++tab) {
        if (!tabs.empty())
            tabs.front()->setCurrentIndex(tab);
        for (CDialog* dialog : ShownDialogs()) {
            if (before.count(dialog) != 0)
                continue;
            windows.insert(dialog);
            for (const auto& [id, widget] : dialog->Registry().All()) {
                if (widget == nullptr || !widget->isVisibleTo(dialog->Window()) || !widget->isEnabled())
                    continue;
                const std::optional<CMove> move = MoveOf(*dialog, id);
                if (!move || !listed.insert({dialog->GetTemplateId(), id}).second)
                    continue;
                walk.gestures.push_back({command, tabs.empty() ? -1 : tab, dialog->GetTemplateId(), id,
                                         "window " + std::to_string(dialog->GetTemplateId()) + " control "
                                             + std::to_string(id) + " " + DescribeMove(*dialog, *move),
                                         *move, dynamic_cast<CMyPage*>(dialog) != nullptr});
            }
        }
    }
    // A sheet's own buttons, each on its own, on the sheet's first tab.
    for (CDialog* window : windows)
        if (auto* page = dynamic_cast<CMyPage*>(window); page != nullptr && page->GetPageIndex() == 0) {
            static constexpr std::pair<int, const char*> kSheetButtons[] = {
                {IDC_SHEET_OK, "OK"}, {IDC_SHEET_CANCEL, "Cancel"}, {IDC_SHEET_APPLY, "Apply"}};
            for (const auto& [button, text] : kSheetButtons) {
                Gesture gesture{command, tabs.empty() ? -1 : 0, page->GetTemplateId(), -1,
                                "sheet \"" + page->GetSheet()->GetCaption() + "\" button \"" + text + "\""};
                gesture.sheetButton = button;
                walk.gestures.push_back(gesture);
            }
        }
    walk.windows = static_cast<int>(windows.size());
    return walk;
}

// The gestures on a modal dialog a gesture shows, from its control registry
// as the gesture builds it: the gesture with the dialog answered by its OK
// alone, by each move with the OK after it, and by its Cancel.
std::vector<Gesture> WalkTheModal(const Gesture& opener, int modal)
{
    const std::string dialogName = opener.name + ", dialog " + std::to_string(modal);
    std::vector<Gesture> gestures;
    const auto add = [&](int control, const std::string& name, CMove move = {0, CMoveKind::Click}) {
        Gesture gesture = opener;
        gesture.name = dialogName + " " + name;
        gesture.modal = {modal, control, move};
        gestures.push_back(std::move(gesture));
    };
    add(IDOK, "\"OK\"");
    GestureCase probe(opener);
    probe.SetUp();
    probe.test.ui.AnswerModal(modal, IDCANCEL, [&](CDialog& dialog) {
        for (const auto& [id, widget] : dialog.Registry().All()) {
            if (id == IDOK || id == IDCANCEL || id == IDC_READ_ALL || widget == nullptr
                || !widget->isVisibleTo(dialog.Window()) || !widget->isEnabled())
                continue;
            if (const std::optional<CMove> move = MoveOf(dialog, id))
                add(id, "control " + std::to_string(id) + " " + DescribeMove(dialog, *move) + ", then OK", *move);
        }
    });
    probe.Act();
    EXPECT_EQ(probe.test.ui.PendingAnswers(), 0u) << dialogName << " did not come up again";
    add(IDCANCEL, "\"Cancel\"");
    return gestures;
}

// What held a faulted gesture to its rules; the counts of the sweep.
struct Counts {
    int controls = 0;
    int faultedRuns = 0;
    std::vector<std::string> notes; // what the sweep leaves out, and why
};

// The dialogs one failure may bring. Named exception: the system test's
// own sequence, its report of the devices and the questions about the
// cable, follows the report.
int MaxDialogs(const Gesture& gesture)
{
    return gesture.control == 0 && gesture.command == ID_TOOLS_RUN_SYSTEM_I2C_TEST ? 8 : 1;
}

// A gesture that starts the polling worker. Its passes mix with the
// gesture's messages at times of their own, so a fault at a message of a
// clean run would strike elsewhere in each run: in the gesture's runs the
// worker is kept at its wait point until the gesture is done, then stopped.
// Its first pass, once the gesture is done, is swept with the faults that do
// not hang on the order of messages: every chip gone, and the clock held
// in its first message. The worker brings one dialog and sends nothing
// after a time-out.
void SweepTheStartedWorker(const Gesture& gesture, Counts& counts)
{
    SCOPED_TRACE(gesture.name + ", the polling worker it started");
    counts.notes.push_back(gesture.name
                           + ": starts the polling worker, kept at its wait point through the gesture; faulted "
                             "by message index without it, its first pass after the gesture with every chip "
                             "gone and with the clock held");
    GestureCase clean(gesture, Beside::NoPolling, Started::Polls);
    clean.Perform(SweepFault{});
    clean.CloseWindows();
    ASSERT_TRUE(clean.WorkerMetTheFault()) << "the polling worker never polled\n" << clean.WorkerState();
    EXPECT_EQ(clean.ReportsInRun(), 0) << ::testing::PrintToString(clean.test.ui.TextsSoFar());
    for (const Started started : {Started::ChipsGone, Started::ClockHeld}) {
        const bool held = started == Started::ClockHeld;
        SCOPED_TRACE(held ? "the clock held past its time-out" : "every chip gone");
        GestureCase faulted(gesture, Beside::NoPolling, started);
        faulted.Perform(SweepFault{});
        faulted.CloseWindows();
        ++counts.faultedRuns;
        ASSERT_TRUE(faulted.WorkerMetTheFault())
            << "the polling worker did not end on the fault\n" << faulted.WorkerState();
        const std::string bus = "\n  bus of the worker: " + faulted.WorkerWire().substr(0, 600);
        EXPECT_EQ(faulted.DialogsBeyond(clean), 1) << ::testing::PrintToString(faulted.test.ui.TextsSoFar()) << bus;
        if (held) {
            EXPECT_LE(MessagesIn(faulted.WorkerWire()), 1) << "messages after a time-out" << bus;
        }
        for (const std::string& write : UnfoundedWrites(clean.RunEvents(), faulted.RunEvents(), {}))
            ADD_FAILURE() << write << bus;
    }
}

// A clean run of the gesture, without the worker, found its window, went
// onto the bus after its modal dialog came up (if it shows one) and brought
// no report.
bool ReachedTheBus(const GestureCase& clean)
{
    const std::size_t modalAt = clean.ModalShownAt();
    return clean.Found() && clean.ReportsInRun() == 0 && clean.RunEvents().size() > modalAt;
}

// The same, from a clean run made for the asking.
bool ReachesTheBus(const Gesture& gesture)
{
    GestureCase clean(gesture);
    clean.Perform(SweepFault{});
    return ReachedTheBus(clean);
}

// Whether the gesture went onto the bus (and was swept) comes back.
// The modal dialogs its clean run showed (answered with Cancel) go to
// `modals`, for a gesture that answers none of its own.
bool SweepGesture(const Gesture& gesture, Counts& counts, std::vector<int>* modals = nullptr)
{
    SCOPED_TRACE(gesture.name);
    GestureCase clean(gesture);
    clean.Perform(SweepFault{});
    const bool found = clean.Found();
    EXPECT_TRUE(found);
    clean.CloseWindows();
    if (clean.StartedTheWorker())
        SweepTheStartedWorker(gesture, counts);
    // A dialog the gesture shows is walked; one its dialog shows in turn is
    // answered with Cancel, and said so.
    for (const auto& shown : clean.ShownInRun()) {
        if (shown.kind != CScriptedUiServices::Kind::Modal || shown.templateId == gesture.modal.dialog)
            continue;
        if (modals != nullptr && gesture.modal.dialog == 0) {
            if (std::find(modals->begin(), modals->end(), shown.templateId) == modals->end())
                modals->push_back(shown.templateId);
        } else {
            counts.notes.push_back(gesture.name + ": shows dialog " + std::to_string(shown.templateId)
                                   + ", answered with Cancel: its controls are not walked");
        }
    }
    // The messages a command sends before its modal dialog comes up do not
    // hang on the dialog's answer: they are the command's own, swept with
    // the command.
    const std::size_t modalAt = gesture.modal.dialog != 0 ? clean.ModalShownAt() : 0;
    if (!ReachedTheBus(clean))
        return false; // nothing on the bus: nothing to fault
    ++counts.controls;
    const int firstSwept = MessagesIn(clean.RunEvents().substr(0, modalAt));
    // A Read All walks register after register: its first two reads and its
    // last are swept, as any step over many items.
    std::vector<SweepFault> faults = SweepFaultsFor(clean.RunEvents(), true, true);
    faults.erase(std::remove_if(faults.begin(), faults.end(),
                                [firstSwept](const SweepFault& fault) { return fault.message < firstSwept; }),
                 faults.end());
    // Every chip gone: a fault of its own, placed before the gesture.
    faults.push_back(SweepFault{SweepFault::kEveryChipGone, SimMessageFault::NackAddress, 0});
    for (const SweepFault& fault : faults) {
        SCOPED_TRACE(fault.Describe());
        GestureCase faulted(gesture);
        faulted.Perform(fault);
        ++counts.faultedRuns;
        const bool struck = fault.message == SweepFault::kEveryChipGone || faulted.board.Faults().MessageFaultStruck();
        const std::string bus = "\n  bus: " + faulted.RunEvents();
        const int maxDialogs = MaxDialogs(gesture);
        EXPECT_LE(faulted.DialogsBeyond(clean), maxDialogs)
            << ::testing::PrintToString(faulted.test.ui.TextsSoFar()) << bus;
        if (struck && faulted.RunEvents().find('n') != std::string::npos) {
            EXPECT_GT(faulted.ReportsInRun() + faulted.DialogsBeyond(clean), 0) << "a failure reached nobody" << bus;
        }
        if (struck && fault.kind == SimMessageFault::HoldClock && fault.message >= 0) {
            EXPECT_LE(MessagesIn(faulted.RunEvents()), fault.message + 1) << "messages after a time-out" << bus;
        }
        for (const std::string& write : UnfoundedWrites(clean.RunEvents(), faulted.RunEvents(), {}))
            ADD_FAILURE() << write << bus << "\n  clean: " << clean.RunEvents() << "\n  clean start: "
                          << clean.SetUpEvents() << "\n  faulted start: " << faulted.SetUpEvents();
    }
    return true;
}

// The device an I2C report names ("Dev=0xB8"), or -1 for a notice that
// names none.
int DeviceOfReport(const std::string& text)
{
    const std::size_t at = text.find("Dev=0x");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 6, 2), nullptr, 16);
}

// The gesture with the polling worker beside it: the worker meets the fault
// first and hands its report to the user interface, which shows it once the
// gesture is done. A held clock is the bus's state: the gesture sends
// nothing and brings no report of its own, the notice is the one report.
// Chips gone: the worker's report stands for its device, so the gesture
// brings no report of that device, and no device is reported twice.
void SweepGestureBesidePolling(const Gesture& gesture, Counts& counts)
{
    SCOPED_TRACE(gesture.name + ", the polling worker beside it");
    GestureCase clean(gesture, Beside::Polling);
    clean.Perform(SweepFault{});
    ASSERT_TRUE(clean.Found());
    clean.CloseWindows();
    ++counts.controls;
    for (const Beside beside : {Beside::ChipsGone, Beside::ClockHeld}) {
        const bool held = beside == Beside::ClockHeld;
        SCOPED_TRACE(held ? "the clock held past its time-out" : "every chip gone");
        GestureCase faulted(gesture, beside);
        faulted.Perform(held ? SweepFault{}
                             : SweepFault{SweepFault::kEveryChipGone, SimMessageFault::NackAddress, 0});
        faulted.CloseWindows();
        ++counts.faultedRuns;
        ASSERT_TRUE(faulted.WorkerMetTheFault()) << "the polling worker never met the fault\n" << faulted.WorkerState();
        const std::string texts = ::testing::PrintToString(faulted.test.ui.TextsSoFar());
        const std::string bus = "\n  bus from the gesture on: " + faulted.GestureWire().substr(0, 600);
        if (held) {
            // The notice is the one I2C dialog; what the held bus meant for
            // the gesture ("A Tuner Module was not detected.", the system
            // test's cable question) may follow it, as the notice could not
            // say it.
            EXPECT_EQ(faulted.ReportsInRun(), 1) << texts << bus;
            EXPECT_LE(faulted.DialogsBeyond(clean), MaxDialogs(gesture) + 1) << texts << bus;
            EXPECT_EQ(faulted.GestureWire().find('S'), std::string::npos) << "messages on a held bus" << bus;
            continue;
        }
        // One dialog of the worker's pass, one of the gesture; a device the
        // worker's report stands for is not reported again.
        std::set<int> reported;
        int reports = 0;
        for (const auto& shown : faulted.ShownInRun())
            if (shown.kind == CScriptedUiServices::Kind::ErrorReport) {
                ++reports;
                EXPECT_TRUE(reported.insert(DeviceOfReport(shown.text)).second)
                    << "a device reported twice: " << shown.text << "\n" << texts << bus;
            }
        EXPECT_GE(reports, 1) << texts << bus;
        EXPECT_LE(faulted.DialogsBeyond(clean), MaxDialogs(gesture) + 1) << texts << bus;
    }
}

// A write message a slave took, as far as it took it: its write address,
// sub-address and the data bytes acknowledged.
struct TakenWrite {
    BYTE address = 0;
    int sub = 0;
    std::vector<BYTE> data;
};

std::vector<TakenWrite> TakenWrites(const std::string& events)
{
    std::vector<TakenWrite> writes;
    std::vector<std::string> message;
    const auto take = [&] {
        const auto acked = [](const std::string& token) { return token.size() == 3 && token[2] == 'a'; };
        if (message.size() >= 4 && acked(message[1]) && acked(message[2])) {
            TakenWrite write{static_cast<BYTE>(std::stoi(message[1].substr(0, 2), nullptr, 16)),
                             std::stoi(message[2].substr(0, 2), nullptr, 16),
                             {}};
            for (std::size_t i = 3; (write.address & 1) == 0 && i < message.size() && acked(message[i]); ++i)
                write.data.push_back(static_cast<BYTE>(std::stoi(message[i].substr(0, 2), nullptr, 16)));
            if (!write.data.empty())
                writes.push_back(std::move(write));
        }
        message.clear();
    };
    std::istringstream in(events);
    std::string token;
    while (in >> token) {
        if (token == "S" || token == "Sr" || token == "P")
            take();
        if (token != "P")
            message.push_back(token);
    }
    take();
    return writes;
}

// The registers of a device that write messages gave a byte, each with the
// number of messages that did; `leaveOut`: messages of these sub-addresses
// and lengths are not counted.
std::map<int, int> WrittenRegisters(const std::vector<TakenWrite>& writes, BYTE address,
                                    const std::set<std::pair<int, std::size_t>>& leaveOut = {})
{
    std::map<int, int> written;
    for (const TakenWrite& write : writes)
        if (write.address == address && !leaveOut.contains({write.sub, write.data.size()}))
            for (std::size_t i = 0; i < write.data.size(); ++i)
                ++written[(write.sub + static_cast<int>(i)) & 0xFF];
    return written;
}

// The registers of a device that a message outside `gestureMessages` (see
// WrittenRegisters) wrote after one of those messages had.
std::set<int> RewrittenAfter(const std::vector<TakenWrite>& writes, BYTE address,
                             const std::set<std::pair<int, std::size_t>>& gestureMessages)
{
    std::set<int> byTheGesture;
    std::set<int> rewritten;
    for (const TakenWrite& write : writes) {
        if (write.address != address)
            continue;
        const bool gestures = gestureMessages.contains({write.sub, write.data.size()});
        for (std::size_t i = 0; i < write.data.size(); ++i) {
            const int reg = (write.sub + static_cast<int>(i)) & 0xFF;
            if (gestures) {
                byTheGesture.insert(reg);
                rewritten.erase(reg);
            } else if (byTheGesture.contains(reg)) {
                rewritten.insert(reg);
            }
        }
    }
    return rewritten;
}

// After a run, the page the gesture was made on against a fresh read of the
// chip (no fault left): the controls whose shown value the read changes.
std::set<int> ShownOtherThanTheChip(GestureCase& run)
{
    auto* page = dynamic_cast<CMyPage*>(run.Target());
    if (page == nullptr || !page->IsCreated())
        return {};
    run.board.Faults().Clear();
    const std::map<int, std::string> shown = LiveControlValues(*page);
    {
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        page->RefreshFromDevice();
    }
    std::set<int> differ;
    for (const auto& [id, value] : LiveControlValues(*page))
        if (shown.contains(id) && shown.at(id) != value)
            differ.insert(id);
    return differ;
}

// The sweep with the worker free is long: CI samples it, every
// kFreeWorkerEvery-th gesture that reaches the bus (counted over each menu
// command's gestures, its first included), each placement made
// kFreeWorkerRepeats times plainly and as often delayed at random. The whole
// sweep: LUMBRA_FREE_WORKER_EVERY=1 LUMBRA_FREE_WORKER_REPEATS=20
// LUMBRA_FREE_WORKER_PLACEMENTS=100000. A gesture of many messages (the
// system test's) has its placements sampled evenly, its first and last
// included, to at most kFreeWorkerPlacements. LUMBRA_FREE_WORKER_OFFSET=k
// (0 <= k < EVERY) sweeps the gestures whose count on the bus leaves k over
// EVERY instead of none: the offsets 0 to EVERY-1 together sweep each
// gesture once, so the whole sweep can be split across processes.
constexpr int kFreeWorkerEvery = 60;
constexpr int kFreeWorkerRepeats = 2;
constexpr int kFreeWorkerPlacements = 80;
constexpr int kFreeWorkerCleanAttempts = 5;
int EnvNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

// The figures of the sweep with the worker free.
struct FreeCounts {
    int gestures = 0;
    int placements = 0;
    int runs = 0;
    int struck = 0;
    int timeOuts = 0;
    int lost = 0;
    int falseDisplays = 0;
    int secondDialogs = 0;
    int afterTimeOut = 0;
    int unplaced = 0; // gestures whose clean runs gave no message to fault
};

void SweepGestureWithTheWorkerFree(const Gesture& gesture, FreeCounts& counts)
{
    SCOPED_TRACE(gesture.name + ", the polling worker running free beside it");
    // The clean run gives the messages the faults are placed on. With the
    // worker free, a gesture may find its chip holding its choice already
    // (the worker's set-up wrote it first) and send nothing: the clean run
    // is made again, a few times at most, before the gesture counts as
    // left without a placement.
    std::unique_ptr<GestureCase> cleanRun;
    for (int attempt = 0; attempt < kFreeWorkerCleanAttempts; ++attempt) {
        cleanRun.reset(); // one run's context at a time
        cleanRun = std::make_unique<GestureCase>(gesture, Beside::Polling);
        cleanRun->Perform(SweepFault{});
        if (!cleanRun->Found() || cleanRun->ReportsInRun() != 0
            || !SweepFaultsFor(cleanRun->GestureWire(), true, true).empty())
            break;
        cleanRun->CloseWindows();
    }
    GestureCase& clean = *cleanRun;
    ASSERT_TRUE(clean.Found());
    if (clean.ReportsInRun() != 0)
        return;
    // The controls that a fresh read moves even after a clean run (a status
    // that changes: the encoder's field sequence counts every field, so it
    // is read again a few fields apart, as a faulted run's held clock keeps
    // the page's reading for seconds).
    std::set<int> unsteady = ShownOtherThanTheChip(clean);
    for (int again = 0; again < 2; ++again) {
        clean.test.clock.Advance(std::chrono::milliseconds(25));
        unsteady.merge(ShownOtherThanTheChip(clean));
    }
    const auto* cleanPage = dynamic_cast<CMyPage*>(clean.Target());
    const bool onPage = cleanPage != nullptr;
    const BYTE device = onPage ? cleanPage->GetDevice()->GetI2CAddress() & 0xFE : 0;
    clean.CloseWindows();
    // The user's choice, from the gesture made with the worker held (its
    // writes alone) on the page's chip (the worker writes other chips, and a
    // pulse it gives the decoder ends where it began): in each register it
    // wrote, the bits it changed, and what the byte became. The chip the
    // gesture meets with the worker free may hold the worker's set-up or
    // not: each other bit of a register no other message wrote ends as the
    // chip held it or as the choice has it (a field may own bits the choice
    // did not change there). A step goes from where the control stands,
    // which the worker's set-up may have moved before the page read it, and
    // the bits it changes hang on where it starts: the page showing what the
    // chip holds is all that is asked of it.
    // A check box's click turns it from what it shows: where it showed the
    // other way than in the gesture made alone, the choice is the other way.
    std::map<int, std::pair<BYTE, BYTE>> choice; // register: (bits, value)
    std::set<std::pair<int, std::size_t>> gestureMessages;
    std::optional<bool> aloneBoxChecked;
    if (onPage && gesture.move.kind != CMoveKind::Step) {
        GestureCase alone(gesture);
        alone.Perform(SweepFault{});
        aloneBoxChecked = alone.BoxShownChecked();
        const std::vector<TakenWrite> writes = TakenWrites(alone.RunEvents());
        for (const TakenWrite& write : writes)
            if (write.address == device)
                gestureMessages.insert({write.sub, write.data.size()});
        for (const auto& [reg, count] : WrittenRegisters(writes, device)) {
            const std::optional<BYTE> after = ChipHolds(alone.board, device, reg);
            const std::optional<BYTE> before = alone.ChipBefore(reg);
            if (after && before)
                choice[reg] = {static_cast<BYTE>(*after ^ *before), *after};
        }
    }
    ++counts.gestures;
    const int repeats = EnvNumber("LUMBRA_FREE_WORKER_REPEATS", kFreeWorkerRepeats);
    const std::vector<SweepFault> all = SweepFaultsFor(clean.GestureWire(), true, true);
    counts.unplaced += all.empty() ? 1 : 0;
    const std::size_t most =
        static_cast<std::size_t>(EnvNumber("LUMBRA_FREE_WORKER_PLACEMENTS", kFreeWorkerPlacements));
    std::vector<SweepFault> faults = all;
    if (all.size() > most && most >= 2) {
        faults.clear();
        for (std::size_t k = 0; k < most; ++k)
            faults.push_back(all[k * (all.size() - 1) / (most - 1)]);
    }
    // LUMBRA_FREE_WORKER_FAULT=<placement>: only that placement ("NACK on
    // the address of message 9"), for a failure looked into again.
    const char* onlyFault = std::getenv("LUMBRA_FREE_WORKER_FAULT");
    for (const SweepFault& fault : faults) {
        if (onlyFault != nullptr && fault.Describe() != onlyFault)
            continue;
        ++counts.placements;
        for (int run = 0; run < 2 * repeats; ++run) {
            const bool delayed = run >= repeats;
            const unsigned seed = static_cast<unsigned>(counts.runs) + 1;
            const std::string where = fault.Describe() + ", run " + std::to_string(run)
                                      + (delayed ? ", delayed at random, seed " + std::to_string(seed) : "");
            SCOPED_TRACE(where);
            GestureCase faulted(gesture, Beside::Polling);
            if (delayed)
                faulted.DelayAtRandom(seed);
            faulted.Perform(fault);
            ++counts.runs;
            const bool struck = faulted.board.Faults().MessageFaultStruck();
            const bool timedOut = struck && fault.kind == SimMessageFault::HoldClock;
            counts.struck += struck ? 1 : 0;
            counts.timeOuts += timedOut ? 1 : 0;
            const int dialogs = faulted.DialogsBeyond(clean);
            const std::string texts = ::testing::PrintToString(faulted.test.ui.TextsSoFar());
            const std::string bus = "\n  bus: " + faulted.GestureWire().substr(0, 800);
            if (dialogs > MaxDialogs(gesture)) {
                ++counts.secondDialogs;
                ADD_FAILURE() << dialogs << " dialogs for one failure: " << texts << bus;
            }
            // The worker may begin messages between the start's end and the
            // placing of the fault: the fault lands on the message the sim
            // counts, which the events need not number alike.
            if (timedOut && faulted.MessagesAfterFault() > 0) {
                ++counts.afterTimeOut;
                ADD_FAILURE() << "messages after a time-out" << bus;
            }
            // A choice is lost when the chip does not hold the user's bits,
            // or when a register only the gesture wrote holds a bit neither
            // the chip held as the gesture began nor the choice has. The
            // others' writes are those of the whole run, its start's
            // included: a worker's message may span the gesture's start, and
            // the pass that ends as the worker stops may write after it.
            const std::map<int, int> othersWrote = WrittenRegisters(
                TakenWrites(faulted.SetUpEvents() + " " + faulted.RunEvents()), device, gestureMessages);
            const bool otherWay = aloneBoxChecked && faulted.BoxShownChecked() != aloneBoxChecked;
            // A register the worker wrote after the gesture had (the output
            // set for the input's standard once polling has found it) holds
            // what the worker wrote; the page is to show it.
            const std::set<int> rewritten = RewrittenAfter(
                TakenWrites(faulted.SetUpEvents() + " " + faulted.RunEvents()), device, gestureMessages);
            const auto lostAt = [&](int reg, BYTE bits, BYTE value) {
                const std::optional<BYTE> now = ChipHolds(faulted.board, device, reg);
                const std::optional<BYTE> before = faulted.ChipBefore(reg);
                if (!now || !before || rewritten.contains(reg))
                    return false;
                if (otherWay)
                    value = static_cast<BYTE>(value ^ bits);
                return ((*now ^ value) & bits) != 0
                       || (!othersWrote.contains(reg) && ((*now ^ *before) & (*now ^ value) & ~bits & 0xFF) != 0);
            };
            if (dialogs == 0) {
                for (const auto& [reg, mine] : choice)
                    if (lostAt(reg, mine.first, mine.second)) {
                        ++counts.lost;
                        ADD_FAILURE() << "a choice dropped in silence: device " << int{device} << " register " << reg
                                      << " holds " << int{ChipHolds(faulted.board, device, reg).value_or(0)} << " ("
                                      << int{faulted.ChipBefore(reg).value_or(0)} << " as the gesture began), the user's bits "
                                      << int{mine.first} << " of " << int{mine.second} << texts << bus;
                        break;
                    }
            }
            std::set<int> shownWrong = ShownOtherThanTheChip(faulted);
            for (const int id : unsteady)
                shownWrong.erase(id);
            if (!shownWrong.empty()) {
                ++counts.falseDisplays;
                ADD_FAILURE() << "controls showing what the chip does not hold: "
                              << ::testing::PrintToString(shownWrong) << texts << bus;
            }
            faulted.CloseWindows();
        }
    }
}

class GestureSweep : public ::testing::TestWithParam<MenuCommand> {};

TEST_P(GestureSweep, EveryGestureBringsOneDialogAndNothingAfterATimeOut)
{
    const auto started = std::chrono::steady_clock::now();
    const Walk walk = WalkTheCommand(GetParam());
    Counts counts;
    Counts besideCounts;
    FreeCounts freeCounts;
    const int freeEvery = EnvNumber("LUMBRA_FREE_WORKER_EVERY", kFreeWorkerEvery);
    const int freeOffset = EnvNumber("LUMBRA_FREE_WORKER_OFFSET", 0);
    ASSERT_LT(freeOffset, freeEvery) << "LUMBRA_FREE_WORKER_OFFSET must be below LUMBRA_FREE_WORKER_EVERY";
    int onTheBusSoFar = 0;
    std::size_t gestures = walk.gestures.size();
    // The modal dialogs shown, each with the gesture that shows it.
    std::vector<std::pair<Gesture, int>> modals;
    // LUMBRA_SWEEP_ONLY=<text>: only the gestures whose name holds it (a
    // failure looked into again).
    const char* only = std::getenv("LUMBRA_SWEEP_ONLY");
    // LUMBRA_SWEEP_BESIDE_REPEATS=<n>: only the sweep with the worker
    // beside, n times over each gesture on the bus (a rare failure of it
    // looked into on a loaded machine).
    const int besideRepeats = EnvNumber("LUMBRA_SWEEP_BESIDE_REPEATS", 0);
    const auto sweep = [&](const Gesture& gesture) {
        if (only != nullptr && gesture.name.find(only) == std::string::npos)
            return false;
        if (besideRepeats > 0) {
            if (!ReachesTheBus(gesture))
                return false;
            for (int i = 0; i < besideRepeats; ++i)
                SweepGestureBesidePolling(gesture, besideCounts);
            return true;
        }
        std::vector<int> shown;
        const bool onTheBus = SweepGesture(gesture, counts, &shown);
        if (onTheBus) {
            SweepGestureBesidePolling(gesture, besideCounts);
            if (onTheBusSoFar++ % freeEvery == freeOffset)
                SweepGestureWithTheWorkerFree(gesture, freeCounts);
        }
        for (const int modal : shown)
            modals.emplace_back(gesture, modal);
        return onTheBus;
    };
    // LUMBRA_SWEEP_FREE_ONLY=1: the sweeps with the worker beside and free
    // alone, the sample ThreadSanitizer runs: from every
    // LUMBRA_FREE_WORKER_EVERY-th gesture of the walks (counted over every
    // menu command in turn), the first that reaches the bus (a move a page
    // keeps until Apply, with the Apply); modal dialogs are not walked.
    if (EnvNumber("LUMBRA_SWEEP_FREE_ONLY", 0) != 0) {
        static int walkedInTheProgram = 0;
        static bool sampleDue = false;
        for (const Gesture& gesture : walk.gestures) {
            if (only != nullptr && gesture.name.find(only) == std::string::npos)
                continue;
            sampleDue = sampleDue || walkedInTheProgram++ % freeEvery == 0;
            if (!sampleDue)
                continue;
            Gesture swept = gesture;
            bool onTheBus = ReachesTheBus(swept);
            if (!onTheBus && gesture.onPage) {
                swept.applied = true;
                swept.name += ", then Apply";
                onTheBus = ReachesTheBus(swept);
            }
            if (!onTheBus)
                continue;
            sampleDue = false;
            SweepGestureBesidePolling(swept, besideCounts);
            SweepGestureWithTheWorkerFree(swept, freeCounts);
        }
        std::printf("gesture sweep of %s with the polling worker beside: %d gestures, %d faulted runs\n",
                    walk.gestures.front().name.c_str(), besideCounts.controls, besideCounts.faultedRuns);
        std::printf("gesture sweep of %s with the polling worker free alone (every %d. gesture): %d gestures, %d "
                    "placements, %d runs, %d struck (%d time-outs): %d choices lost, %d false displays, %d second "
                    "dialogs, %d messages after a time-out\n",
                    walk.gestures.front().name.c_str(), freeEvery, freeCounts.gestures, freeCounts.placements,
                    freeCounts.runs, freeCounts.struck, freeCounts.timeOuts, freeCounts.lost,
                    freeCounts.falseDisplays, freeCounts.secondDialogs, freeCounts.afterTimeOut);
        return;
    }
    for (const Gesture& gesture : walk.gestures) {
        if (!sweep(gesture) && gesture.onPage) {
            // A move a page keeps until Apply: the move and the sheet's Apply
            // are the gesture that reaches the chip.
            Gesture applied = gesture;
            applied.applied = true;
            applied.name += ", then Apply";
            sweep(applied);
        }
    }
    const std::size_t modalCount = modals.size();
    for (const auto& [opener, modal] : std::vector(std::move(modals)))
        for (const Gesture& gesture : WalkTheModal(opener, modal)) {
            ++gestures;
            sweep(gesture);
        }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("gesture sweep of %s: %d windows, %zu modal dialogs, %zu gestures, %d with bus messages, %d faulted "
                "runs, %lld s\n",
                walk.gestures.front().name.c_str(), walk.windows, modalCount, gestures, counts.controls,
                counts.faultedRuns, static_cast<long long>(seconds));
    std::printf("  with the polling worker beside: %d gestures, %d faulted runs\n", besideCounts.controls,
                besideCounts.faultedRuns);
    std::printf("  with the polling worker free (every %d. gesture on the bus, offset %d): %d gestures (%d left "
                "without a placement), %d placements, %d runs, %d struck (%d time-outs): %d choices lost, %d false "
                "displays, %d second dialogs, %d messages after a time-out\n",
                freeEvery, freeOffset, freeCounts.gestures, freeCounts.unplaced, freeCounts.placements, freeCounts.runs, freeCounts.struck,
                freeCounts.timeOuts, freeCounts.lost, freeCounts.falseDisplays, freeCounts.secondDialogs,
                freeCounts.afterTimeOut);
    for (const std::string& note : counts.notes)
        std::printf("  %s\n", note.c_str());
}

std::string CommandCaseName(const ::testing::TestParamInfo<MenuCommand>& info)
{
    std::string name;
    for (const char c : info.param.text) {
        if (c == '\t')
            break;
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            name += c;
    }
    return name + "_" + std::to_string(info.param.command);
}

INSTANTIATE_TEST_SUITE_P(EveryMenuCommand, GestureSweep, ::testing::ValuesIn(SweptMenuCommands()), CommandCaseName);

} // namespace
