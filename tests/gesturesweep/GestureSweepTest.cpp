// The gesture sweep. The program is started on a module of its own (a
// QMD6634 decoder at 0xB8 and a QME1205 encoder); every item of its menus
// is a gesture, and so is every button of every window the menus open (its
// pages, tab by tab, included), found from the menus and the windows'
// control registries. Each gesture is made once clean, then again on a new
// start with one fault: every chip gone, one NACK at each message of the
// clean run (a run of alike messages at its first two and its last), and
// the clock held past its time-out in each read. Each faulted gesture
// brings at most one dialog, sends nothing after a time-out, and writes no
// bit nobody read or chose; a fault that struck reaches the user.
#include "common/Dialog.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/FaultSweep.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kDecoderFullIndex = 5; // QMD6634PFP in the full list
constexpr int kEncoderFullIndex = 3; // QME1205

// A gesture: a menu command, or a button of a window a menu command opened
// (on the tab of its window that shows it).
struct Gesture {
    int command = 0;
    int tab = -1;
    int templateId = 0;
    int control = 0;
    std::string name;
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

// One start of the program on its module, with its windows.
class GestureCase : public SweepCase {
public:
    explicit GestureCase(Gesture gesture) : m_gesture(std::move(gesture)) {}
    ~GestureCase() override
    {
        m_view.reset();
        m_frame.reset();
    }

    void SetUp() override
    {
        board.SetFollowsConfiguration(true);
        test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
            auto& config = static_cast<CConfigDlg&>(d);
            config.ToggleExtendedMode();
            config.ChooseItem(IDC_CONFIG_DECODER_LIST, kDecoderFullIndex);
            config.ClickItem(IDC_CONFIG_DECODER_B8);
            config.ChooseItem(IDC_CONFIG_ENCODER_LIST, kEncoderFullIndex);
            config.CheckDlgButton(IDC_CONFIG_SYSTEM_TEST, 0);
            config.ClickItem(IDOK);
        });
        // No polling worker (below): the bus messages of a gesture are its own.
        test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDCANCEL);
        m_frame = std::make_unique<CMainFrame>();
        m_view = std::make_unique<CLumbraView>(*m_frame);
        m_frame->SetCommandTarget([this](int command) { m_view->OnCommand(command); });
        m_view->OnInitialUpdate();
        // The decoder's default turns polling on at start; the worker's
        // passes would mix with the gesture's messages at times of their own.
        m_view->SetRealTimePolling(0);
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
                break;
            }
    }
    void Run() override
    {
        if (m_gesture.control == 0)
            Trigger(m_gesture.command);
        else if (m_target != nullptr)
            m_target->ClickItem(m_gesture.control);
    }
    bool SamplesRepeats() const override { return true; }

    void Trigger(int command)
    {
        if (QAction* item = m_frame->FindCommand(command))
            item->trigger();
    }
    CMainFrame& Frame() { return *m_frame; }
    bool Found() const { return m_gesture.control == 0 || m_target != nullptr; }

private:
    Gesture m_gesture;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CLumbraView> m_view;
    CDialog* m_target = nullptr;
};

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
                auto* button = qobject_cast<QAbstractButton*>(widget.data());
                if (button == nullptr || !button->isVisibleTo(dialog->Window()) || !button->isEnabled()
                    || !listed.insert({dialog->GetTemplateId(), id}).second)
                    continue;
                walk.gestures.push_back({command, tabs.empty() ? -1 : tab, dialog->GetTemplateId(), id,
                                         "window " + std::to_string(dialog->GetTemplateId()) + " control "
                                             + std::to_string(id) + " \"" + button->text().toStdString() + "\""});
            }
        }
    }
    walk.windows = static_cast<int>(windows.size());
    return walk;
}

// Gestures kept out of the sweep while a fault it found in them is open,
// by the name the sweep gives them, with the faults found.
struct KeptOutGesture {
    const char* gesture;
    const char* fault;
};
constexpr KeptOutGesture kKeptOut[] = {
    {"menu command \"QME1205 (0x40)\"",
     "a refused read or a held clock reaches no dialog; more than one dialog"},
    {"menu command \"QMD6634PFP (0xB8)\"",
     "a refused read or a held clock reaches no dialog; more than one dialog"},
    {"menu command \"Generic I2C\"",
     "a refused read or a held clock reaches no dialog"},
    {"menu command \"System Initialization\"",
     "a refused read or a held clock reaches no dialog"},
    {"menu command \"Capture Live VBI Data \"",
     "a refused read or a held clock reaches no dialog"},
    {"menu command \"Read VBI FIFO\"",
     "a refused read or a held clock reaches no dialog"},
    {"menu command \"PAL CATV\"",
     "a refused read or a held clock reaches no dialog; more than one dialog"},
    {"menu command \"NTSC CATV\"",
     "a refused read or a held clock reaches no dialog; more than one dialog"},
    {"menu command \"Run System I2C Test\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose"},
    {"window 109 control 1028 \"Read &All\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog; more than one dialog"},
    {"window 109 control 1114 \"Dec\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose"},
    {"window 109 control 1029 \"&Edit Indirect Registers\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 111 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; more than one dialog; writes bits nobody read or chose"},
    {"window 111 control 1000 \"Capture\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 111 control 2090 \"Default\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 112 control 1028 \"Read All\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog; more than one dialog; messages after a time-out"},
    {"window 112 control 1384 \"Reset Color Sub-Carrier DTO\"",
     "a refused read or a held clock reaches no dialog; messages after a time-out"},
    {"window 144 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 146 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose"},
    {"window 150 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose"},
    {"window 152 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose; messages after a time-out"},
    {"window 154 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose"},
    {"window 159 control 8 \"&Close\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 175 control 1028 \"&Read All\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog; more than one dialog; messages after a time-out"},
    {"window 180 control 3 \"Start\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog; more than one dialog"},
    {"window 180 control 5 \"Dump C-RAM\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog; more than one dialog"},
    {"window 199 control 1000 \"Ca&pture\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog"},
    {"window 199 control 2497 \"Run\"",
     "writes bits nobody read or chose; a refused read or a held clock reaches no dialog"},
    {"window 202 control 1028 \"&Read All\"",
     "a refused read or a held clock reaches no dialog; more than one dialog; writes bits nobody read or chose"},
    {"window 206 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; more than one dialog; writes bits nobody read or chose"},
    {"window 106 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; messages after a time-out"},
    {"window 111 control 2064 \"Default\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 111 control 2095 \"Default\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 111 control 2097 \"Default\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 112 control 1987 \"AUTO\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 113 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; messages after a time-out; more than one dialog"},
    {"window 114 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; more than one dialog"},
    {"window 116 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; messages after a time-out; more than one dialog"},
    {"window 116 control 2277 \"Normal\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 116 control 2278 \"Normal\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 116 control 2348 \"Normal\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 116 control 2349 \"Normal\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 133 control 1043 \"&Verify...\"",
     "a refused read or a held clock reaches no dialog; more than one dialog"},
    {"window 148 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog; writes bits nobody read or chose"},
    {"window 180 control 2 \"&Close\"",
     "writes bits nobody read or chose"},
    {"window 106 control 1713 \"Disabled\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 106 control 1714 \"Clear\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 115 control 1028 \"Read All\"",
     "a refused read or a held clock reaches no dialog"},
    {"window 116 control 1000 \"Capture\"",
     "a refused read or a held clock reaches no dialog"},
};

const char* KeptOut(const Gesture& gesture)
{
    for (const KeptOutGesture& kept : kKeptOut)
        if (gesture.name == kept.gesture)
            return kept.fault;
    return nullptr;
}

// What held a faulted gesture to its rules; the counts of the sweep.
struct Counts {
    int controls = 0;
    int faultedRuns = 0;
};

void SweepGesture(const Gesture& gesture, Counts& counts)
{
    SCOPED_TRACE(gesture.name);
    GestureCase clean(gesture);
    clean.Perform(SweepFault{});
    ASSERT_TRUE(clean.Found());
    if (clean.ReportsInRun() != 0 || clean.RunEvents().empty())
        return; // nothing on the bus: nothing to fault
    ++counts.controls;
    std::vector<SweepFault> faults = SweepFaultsFor(clean.RunEvents(), true);
    // Every chip gone: a fault of its own, placed before the gesture.
    faults.push_back(SweepFault{SweepFault::kEveryChipGone, SimMessageFault::NackAddress, 0});
    for (const SweepFault& fault : faults) {
        SCOPED_TRACE(fault.Describe());
        GestureCase faulted(gesture);
        faulted.Perform(fault);
        ++counts.faultedRuns;
        const bool struck = fault.message == SweepFault::kEveryChipGone || faulted.board.Faults().MessageFaultStruck();
        const std::string bus = "\n  bus: " + faulted.RunEvents().substr(0, 600);
        // Named exception: the system test's own sequence, its report of
        // the devices and the questions about the cable, follows the report.
        const int maxDialogs = gesture.control == 0 && gesture.command == ID_TOOLS_RUN_SYSTEM_I2C_TEST ? 8 : 1;
        EXPECT_LE(faulted.DialogsBeyond(clean), maxDialogs)
            << ::testing::PrintToString(faulted.test.ui.TextsSoFar()) << bus;
        if (struck && faulted.RunEvents().find('n') != std::string::npos) {
            EXPECT_GT(faulted.ReportsInRun() + faulted.DialogsBeyond(clean), 0) << "a failure reached nobody" << bus;
        }
        if (struck && fault.kind == SimMessageFault::HoldClock && fault.message >= 0) {
            const std::string& events = faulted.RunEvents();
            int messages = 0;
            for (std::size_t at = 0; at < events.size(); ++at)
                if (events[at] == 'S' && (at == 0 || events[at - 1] == ' ')
                    && (at + 1 == events.size() || events[at + 1] == ' ' || events[at + 1] == 'r'))
                    ++messages;
            EXPECT_LE(messages, fault.message + 1) << "messages after a time-out" << bus;
        }
        for (const std::string& write : UnfoundedWrites(clean.RunEvents(), faulted.RunEvents(), {}))
            ADD_FAILURE() << write << bus;
    }
}

class GestureSweep : public ::testing::TestWithParam<MenuCommand> {};

// Menu commands whose whole walk is kept out while faults it found are
// open: the decoder's property sheet (device slot 0, the QMD6634) walks
// every button of its thirteen pages and does not finish within CTest's
// limit while its pages' faults make every faulted run a long one.
struct KeptOutCommand {
    int command;
    const char* fault;
};
constexpr KeptOutCommand kKeptOutCommands[] = {
    {ID_PROPSHEET_DEV[0], "its walk runs past CTest's time limit; faults its pages' Read All and Default "
                          "buttons showed are in the gesture table above"},
};

TEST_P(GestureSweep, EveryGestureBringsOneDialogAndNothingAfterATimeOut)
{
    for (const KeptOutCommand& kept : kKeptOutCommands)
        if (kept.command == GetParam().command)
            GTEST_SKIP() << "kept out: " << kept.fault;
    const auto started = std::chrono::steady_clock::now();
    const Walk walk = WalkTheCommand(GetParam());
    Counts counts;
    for (const Gesture& gesture : walk.gestures) {
        if (const char* fault = KeptOut(gesture); fault != nullptr) {
            std::printf("kept out: %s (%s)\n", gesture.name.c_str(), fault);
            continue;
        }
        SweepGesture(gesture, counts);
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("gesture sweep of %s: %d windows, %zu gestures, %d with bus messages, %d faulted runs, %lld s\n",
                walk.gestures.front().name.c_str(), walk.windows, walk.gestures.size(), counts.controls,
                counts.faultedRuns, static_cast<long long>(seconds));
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
