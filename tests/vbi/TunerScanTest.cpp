// The channel scan and the single-channel operations, stepped by idle calls
// on the simulated tuner module: full scans of both plans, Skip, Cancel and
// Remove All while a scan runs, a failing module, and the window closed or
// switched to the other tuner while an operation runs.
#include "vbi/TunerFixture.h"

#include "common/NumberText.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

namespace {

constexpr int kBusyControls[] = {
    IDC_TUNER_START_SCAN, IDC_TUNER_CHANNEL_UP, IDC_TUNER_CHANNEL_DOWN, IDC_TUNER_ADD, IDC_TUNER_REMOVE_CHANNEL,
    IDC_TUNER_CHANNEL_LIST, IDC_TUNER_APPLY, IDOK, IDC_TUNER_READ_ALL,
};

// The PLL dividers a scan writes: each channel at its default; a channel
// that fails the AFC test again at 0, 0.25, 0.5 ... MHz above its default
// (4 steps of the divider each) until it passes or 24 retunes are spent.
std::vector<int> ScanWrites(CTuner& tuner, const std::set<int>& onGrid, const std::set<int>& twoStepsUp)
{
    std::vector<int> writes;
    for (int channel = tuner.GetFirstChannel(); channel <= tuner.GetLastChannel(); ++channel) {
        const int divider = tuner.GetDefaultDivider(channel);
        writes.push_back(divider);
        if (onGrid.contains(channel))
            continue;
        const int retunes = twoStepsUp.contains(channel) ? 3 : CTuner::kRetuneBudget;
        for (int k = 0; k < retunes; ++k)
            writes.push_back(divider + 4 * k);
    }
    return writes;
}

class TunerScanTest : public TunerTest {
protected:
    void ExpectIdleControls()
    {
        for (int id : kBusyControls)
            EXPECT_TRUE(dialog.IsDlgItemEnabled(id)) << id;
        EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_REMOVE_ALL));
        EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_CANCEL_OPERATION));
        EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_SKIP_CHANNEL));
    }
    void ExpectBusyControls(bool skip)
    {
        for (int id : kBusyControls)
            EXPECT_FALSE(dialog.IsDlgItemEnabled(id)) << id;
        EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_REMOVE_ALL));
        EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_ADD_LIST));
        EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_CANCEL_OPERATION));
        EXPECT_EQ(dialog.IsDlgItemEnabled(IDC_TUNER_SKIP_CHANNEL), skip);
    }
    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> channels;
        for (int channel = first; channel <= last; ++channel)
            channels.push_back(channel);
        return channels;
    }
};

} // namespace

// Channels 2, 7, 40 and 95 on their grid; channel 10's carrier 0.5 MHz
// above it; one carrier 125 kHz below channel 60, 5.875 MHz above channel
// 59, which no fine tuning reaches.
TEST_F(TunerScanTest, FullNtscScan)
{
    module->SetCarriers({55.25, 175.25, 319.25, 91.25, 193.75, 439.125});
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    Activate(tuner, 50); // the scan starts the list over
    Events();
    endMessages = 0;

    dialog.ClickItem(IDC_TUNER_START_SCAN);
    ExpectBusyControls(true);
    const auto start = test.clock.Elapsed();
    RunToIdle(tuner);
    const auto took = test.clock.Elapsed() - start;

    // The scan's end, then the end of tuning the first channel found.
    EXPECT_EQ(endMessages, 2);
    EXPECT_EQ(ActiveChannels(tuner), (std::vector<int>{2, 7, 10, 40, 95}));
    std::vector<int> writes = ScanWrites(tuner, {2, 7, 40, 95}, {10});
    writes.push_back(tuner.GetDefaultDivider(2));
    EXPECT_EQ(PllWritesIn(Events()), writes);
    // Each message is followed by one AFC read, 50 ms after the PLL locked.
    EXPECT_GE(took, writes.size() * std::chrono::milliseconds(50));
    EXPECT_LT(took, writes.size() * std::chrono::milliseconds(51));
    for (int channel = 1; channel <= 99; ++channel)
        EXPECT_EQ(tuner.GetCurrentDivider(channel), tuner.GetDefaultDivider(channel) + (channel == 10 ? 8 : 0));
    // The first channel found is current and tuned again.
    EXPECT_EQ(tuner.GetCurrentChannel(), 2);
    EXPECT_EQ(module->Divider(), tuner.GetDefaultDivider(2));
    EXPECT_EQ(ChannelList(), (std::vector<std::string>{"2", "7", "10", "40", "95"}));
    EXPECT_EQ(SelectedChannel(), "2");
    ExpectIdleControls();
    // Channel 2's frequency, not the last one the scan tried (channel 99's
    // last try at 121.00 MHz).
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY), " 55.25");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_IF_OFFSET), " 12.50");
}

// A full scan takes minutes: its line in "Channel Scan" names the channel
// it is on (by its name in the plan) and how many it has found, also to a
// window opened while it runs, and at its end how it ended.
TEST_F(TunerScanTest, AScanShowsTheChannelItIsOnAndWhatItFound)
{
    module->SetCarriers({55.25, 175.25, 319.25, 91.25, 193.75, 112.25, 439.125});
    dialog.CreateModeless();
    const auto progress = [this] { return dialog.GetDlgItemText(IDC_TUNER_SCAN_PROGRESS); };
    EXPECT_EQ(progress(), "");
    CTuner& tuner = Ntsc();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(tuner, 3, CTuner::kCheckLock);
    EXPECT_EQ(progress(), "Scanning channel 3 (3 of 99): 1 channel found");
    RunUntil(tuner, 12, CTuner::kCheckLock);
    EXPECT_EQ(progress(), "Scanning channel 12 (12 of 99): 3 channels found");
    dialog.PressEscape();
    RunUntil(tuner, 41);
    dialog.CreateModeless();
    EXPECT_EQ(progress(), "Scanning channel 40 (40 of 99): 3 channels found");
    RunToIdle(tuner);
    EXPECT_EQ(progress(), "Scan done: 6 channels found");

    dialog.SetTunerType(CTunerDlg::kPalCatv);
    EXPECT_EQ(progress(), "") << "the other tuner has not scanned";
    CTuner& pal = Pal();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(pal, pal.FindChannel("E5"), CTuner::kCheckLock);
    EXPECT_EQ(progress(), "Scanning channel E5 (" + std::to_string(pal.FindChannel("E5")) + " of 57): 3 channels found");
    dialog.ClickItem(IDC_TUNER_CANCEL_OPERATION);
    RunToIdle(pal);
    EXPECT_EQ(progress(), "Scan cancelled at channel E5: 3 channels found");
}

// "2" and "S2" share a divider: both are found. The PAL table is visited in
// its own order, which is not the order of frequency.
TEST_F(TunerScanTest, FullPalScan)
{
    module->SetCarriers({112.25, 175.25, 311.25, 203.75, 439.125});
    dialog.SetTunerType(CTunerDlg::kPalCatv);
    dialog.CreateModeless();
    CTuner& tuner = Pal();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunToIdle(tuner);

    EXPECT_EQ(endMessages, 2);
    const int e9 = tuner.FindChannel("E9");
    EXPECT_EQ(ActiveChannels(tuner), (std::vector<int>{2, tuner.FindChannel("E5"), e9, tuner.FindChannel("S2"),
                                                       tuner.FindChannel("S22")}));
    std::vector<int> writes = ScanWrites(tuner, {2, 11, 20, 38}, {e9});
    writes.push_back(tuner.GetDefaultDivider(2));
    EXPECT_EQ(PllWritesIn(Events()), writes);
    EXPECT_EQ(tuner.GetCurrentDivider(e9), tuner.GetDefaultDivider(e9) + 8);
    EXPECT_EQ(ChannelList(), (std::vector<std::string>{"2", "E5", "E9", "S2", "S22"}));
    EXPECT_EQ(SelectedChannel(), "2");
    EXPECT_EQ(tuner.GetCurrentChannel(), 2);
    EXPECT_EQ(module->IfRegisters()[2], 0x49);
    ExpectIdleControls();
}

// The scan ends and the first channel found is to be tuned, but the module
// refuses that PLL message: it still holds the divider of the scan's last
// try (channel 99, where nothing was found), so no channel is current and no
// frequency is shown. With a carrier on channel 99 the last try found it,
// and that channel is the one the module is tuned to.
TEST_F(TunerScanTest, AFinalTuningThatFailsShowsOnlyTheChannelTheModuleHolds)
{
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    const double channel99 = tuner.GetDefaultDivider(99) / 16.0 - tuner.GetIfFrequency();
    const struct {
        std::vector<double> carriers;
        int current;
    } cases[] = {
        {{55.25, 175.25}, -1},
        {{55.25, 175.25, channel99}, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        module->SetPresent(true);
        module->SetCarriers(c.carriers);
        endMessages = 0;
        dialog.ClickItem(IDC_TUNER_START_SCAN);
        for (int steps = 0; steps < 100000 && endMessages == 0; ++steps)
            tuner.RunScanStep();
        ASSERT_EQ(endMessages, 1) << "the scan ended and the first channel found is being tuned";
        EXPECT_EQ(tuner.GetCurrentChannel(), 2);
        module->RemoveAfter(std::chrono::nanoseconds(0));
        test.ui.AnswerErrorReport(kReportContinue);
        Events();
        RunToIdle(tuner);
        EXPECT_EQ(Events(), "S C6n P");
        EXPECT_EQ(endMessages, 2);
        EXPECT_EQ(tuner.GetCurrentChannel(), c.current);
        EXPECT_EQ(SelectedChannel(), c.current < 0 ? "" : std::to_string(c.current));
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_TUNER_CHANNEL_ACTIVE), c.current >= 0);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY),
                  c.current < 0 ? "" : FormatNumber("%6.2lf", module->Divider() / 16.0 - tuner.GetIfFrequency()));
        ExpectIdleControls();
    }
}

// Nothing received: every channel is tried at its default and 24 retunes,
// and the scan leaves no channel current.
TEST_F(TunerScanTest, AScanThatFindsNothing)
{
    module->SetCarriers({});
    board.EnableTraces(false);
    dialog.SetTunerType(CTunerDlg::kPalCatv);
    dialog.CreateModeless();
    CTuner& tuner = Pal();
    Activate(tuner, 5);
    module->ClearDividerWrites();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunToIdle(tuner);
    EXPECT_EQ(endMessages, 2);
    EXPECT_EQ(module->DividerWrites(), ScanWrites(tuner, {}, {}));
    EXPECT_EQ(ActiveChannels(tuner), std::vector<int>{});
    EXPECT_EQ(tuner.GetCurrentChannel(), -1);
    EXPECT_EQ(ChannelList(), std::vector<std::string>{});
    ExpectIdleControls();
}

// Skip drops the channel it is on, also while the PLL is locked, and goes
// on; on the last channel it ends the scan.
TEST_F(TunerScanTest, SkipChannel)
{
    module->SetCarriers(EveryCarrierOf(Ntsc()));
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(tuner, 5, CTuner::kReadAfc);
    dialog.ClickItem(IDC_TUNER_SKIP_CHANNEL);
    tuner.RunScanStep();
    EXPECT_EQ(tuner.GetCurrentChannel(), 6);
    EXPECT_FALSE(tuner.IsChannelActive(5));
    RunToIdle(tuner);
    std::vector<int> expected = Range(1, 99);
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(ActiveChannels(tuner), expected);
    EXPECT_EQ(endMessages, 2);

    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(tuner, 99, CTuner::kCheckLock);
    dialog.ClickItem(IDC_TUNER_SKIP_CHANNEL);
    tuner.RunScanStep();
    // The scan ended; the first channel found is being tuned.
    EXPECT_EQ(endMessages, 3);
    EXPECT_EQ(tuner.GetCurrentChannel(), 1);
    EXPECT_EQ(tuner.GetScanState(), CTuner::kTune);
    RunToIdle(tuner);
    EXPECT_EQ(endMessages, 4);
    EXPECT_EQ(ActiveChannels(tuner), Range(1, 98));
    EXPECT_EQ(tuner.GetCurrentChannel(), 1);
    ExpectIdleControls();
}

// Cancel ends a scan at once, the channel it was on left out; a request
// left over is cleared by the next operation; cancelling the tuning of a
// known channel leaves it in the list.
TEST_F(TunerScanTest, CancelOperation)
{
    module->SetCarriers(EveryCarrierOf(Ntsc()));
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(tuner, 5, CTuner::kReadAfc);
    dialog.ClickItem(IDC_TUNER_CANCEL_OPERATION);
    tuner.RunScanStep();
    EXPECT_EQ(endMessages, 1);
    RunToIdle(tuner); // the first channel found is tuned
    EXPECT_EQ(endMessages, 2);
    EXPECT_EQ(ActiveChannels(tuner), Range(1, 4));
    EXPECT_EQ(tuner.GetCurrentChannel(), 1);
    EXPECT_EQ(ChannelList(), (std::vector<std::string>{"1", "2", "3", "4"}));
    ExpectIdleControls();

    tuner.SetCancelRequest(1);
    dialog.ClickItem(IDC_TUNER_CHANNEL_UP);
    RunToIdle(tuner);
    EXPECT_EQ(tuner.GetCurrentChannel(), 2);
    EXPECT_EQ(endMessages, 3);

    // Cancelled before the module took it, the channel change tunes
    // nothing: the channel before stays current.
    tuner.SetCurrentDivider(3, tuner.GetDefaultDivider(3) + 4);
    dialog.ClickItem(IDC_TUNER_CHANNEL_UP);
    dialog.ClickItem(IDC_TUNER_CANCEL_OPERATION);
    tuner.RunScanStep();
    EXPECT_EQ(tuner.GetScanState(), CTuner::kIdle);
    EXPECT_TRUE(tuner.IsChannelActive(3));
    EXPECT_EQ(tuner.GetCurrentDivider(3), tuner.GetDefaultDivider(3) + 4);
    EXPECT_EQ(tuner.GetCurrentChannel(), 2);
    EXPECT_EQ(SelectedChannel(), "2");
}

// Remove All needs a selection in the channel list; during a scan it leaves
// no channel current, and the next step ends the scan without a channel.
TEST_F(TunerScanTest, RemoveAll)
{
    module->SetCarriers(EveryCarrierOf(Ntsc()));
    board.EnableTraces(false);
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    Activate(tuner, 2);
    dialog.SetCurSel(IDC_TUNER_CHANNEL_LIST, -1);
    dialog.ClickItem(IDC_TUNER_REMOVE_ALL);
    EXPECT_EQ(ActiveChannels(tuner), std::vector<int>{2});

    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(tuner, 5);
    EXPECT_EQ(SelectedChannel(), "4");
    module->ClearDividerWrites();
    endMessages = 0;
    dialog.ClickItem(IDC_TUNER_REMOVE_ALL);
    EXPECT_EQ(tuner.GetCurrentChannel(), -1);
    EXPECT_EQ(ChannelList(), std::vector<std::string>{});
    tuner.RunScanStep();
    EXPECT_EQ(tuner.GetScanState(), CTuner::kIdle);
    EXPECT_EQ(endMessages, 1);
    EXPECT_EQ(ActiveChannels(tuner), std::vector<int>{});
    EXPECT_EQ(tuner.GetCurrentChannel(), -1);
    EXPECT_EQ(module->DividerWrites(), std::vector<int>{});
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_TUNER_CHANNEL_ACTIVE));
    ExpectIdleControls();
}

// A module that stops answering in a scan: the failed transfer is reported
// once and the scan ends with what it had found, and the controls work
// again. Nothing is tuned after it: the channels from the one the scan
// worked on are as they were before it, and the channel current before the
// scan stays current, selected and shown with its own frequency while it is
// in the list (none when the scan found no carrier on it).
TEST_F(TunerScanTest, ModuleRemovedDuringAScan)
{
    CTuner& tuner = Ntsc();
    // Every channel has its carrier but 9.
    std::vector<double> carriers = EveryCarrierOf(tuner);
    carriers.erase(carriers.begin() + (9 - tuner.GetFirstChannel()));
    module->SetCarriers(carriers);
    dialog.CreateModeless();
    const auto concat = [](std::vector<int> channels, std::initializer_list<int> more) {
        channels.insert(channels.end(), more);
        return channels;
    };
    const struct {
        const char* name;
        int before;      // the channel current before the scan, -1 none
        int beforeSteps; // its divider, in steps above its default
        int vanishAt;    // the module is gone when the scan is to tune it
        int current;
        std::vector<int> active;
    } cases[] = {
        // Current is the channel the module last took whole, the one before
        // the module vanished, never the channel current before the scan:
        // the module is no longer tuned to that.
        {"nothing current", -1, 0, 5, 4, Range(1, 4)},
        {"a channel the scan had not reached", 40, 8, 12, 11, concat(Range(1, 8), {10, 11, 40})},
        {"the channel the scan worked on", 12, 4, 12, 11, concat(Range(1, 8), {10, 11, 12})},
        {"a channel the scan found again", 5, 0, 12, 11, concat(Range(1, 8), {10, 11})},
        {"a channel the scan found no carrier on", 9, 0, 12, 11, concat(Range(1, 8), {10, 11})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module->SetPresent(true);
        Activate(tuner, 1);
        tuner.RemoveAllChannels(tuner.GetFirstChannel(), tuner.GetLastChannel());
        int beforeDivider = 0;
        if (c.before >= 0) {
            beforeDivider = tuner.GetDefaultDivider(c.before) + c.beforeSteps;
            tuner.SetCurrentDivider(c.before, beforeDivider);
            Activate(tuner, c.before);
        }
        endMessages = 0;
        const std::size_t shown = test.ui.ShownSoFar().size();

        dialog.ClickItem(IDC_TUNER_START_SCAN);
        RunUntil(tuner, c.vanishAt);
        module->RemoveAfter(std::chrono::nanoseconds(0));
        test.ui.AnswerErrorReport(kReportContinue);
        Events();
        tuner.RunScanStep();
        // The refused PLL message, and nothing after it.
        EXPECT_EQ(Events(), "S C6n P");
        EXPECT_EQ(tuner.GetScanState(), CTuner::kIdle);
        EXPECT_EQ(endMessages, 1);
        EXPECT_EQ(ActiveChannels(tuner), c.active);
        EXPECT_EQ(tuner.GetCurrentChannel(), c.current);
        EXPECT_EQ(SelectedChannel(), c.current < 0 ? "" : std::to_string(c.current));
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_TUNER_CHANNEL_ACTIVE), c.current >= 0);
        // The window shows what the module's PLL holds.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY),
                  FormatNumber("%6.2lf", module->Divider() / 16.0 - tuner.GetIfFrequency()));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_IF_OFFSET), "");
        EXPECT_EQ(tuner.GetCurrentDivider(c.current), module->Divider());
        if (c.before >= 0 && c.before != c.current) {
            EXPECT_NE(tuner.GetCurrentDivider(c.before), module->Divider());
        }
        ExpectIdleControls();
        tuner.RunScanStep();
        ASSERT_EQ(test.ui.ShownSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.ShownSoFar().back().kind, CScriptedUiServices::Kind::ErrorReport);
        // The PLL takes no sub-address: the report shows the bus's mark for
        // none, in full.
        EXPECT_EQ(test.ui.ShownSoFar().back().text.rfind("Write, Dev=0xC6, Addr=0xFFFFFFFF, Data=0x", 0), 0u);
        EXPECT_NE(test.ui.ShownSoFar().back().text.find(" - NO ACKN: WR-DEV"), std::string::npos);
    }
    EXPECT_EQ(test.ui.ShownSoFar().front().text, "Write, Dev=0xC6, Addr=0xFFFFFFFF, Data=0x07 - NO ACKN: WR-DEV");

    // A button's transfer that fails is reported and ends the handler.
    test.ui.AnswerErrorReport(kReportContinue);
    dialog.ClickItem(IDC_TUNER_READ_ALL);
    EXPECT_EQ(test.ui.ShownSoFar().back().text, "Read,  Dev=0xC6, Addr=0xFFFFFFFF, Data=??\t - NO ACKN: RD2-DEV");
    EXPECT_TRUE(dialog.IsCreated());
}

// A scan goes on while the window is closed and touches none of its
// controls; the window opened meanwhile shows the scan running instead of
// tuning over it, and opened afterwards tunes the channel the scan made
// current.
TEST_F(TunerScanTest, WindowClosedWhileAScanRuns)
{
    module->SetCarriers(EveryCarrierOf(Ntsc()));
    board.EnableTraces(false);
    CTuner& tuner = Ntsc();
    dialog.CreateModeless();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(tuner, 10, CTuner::kReadAfc);
    dialog.PressEscape();
    ASSERT_FALSE(dialog.IsCreated());
    RunUntil(tuner, 20);
    dialog.CreateModeless();
    ExpectBusyControls(true);
    EXPECT_EQ(dialog.GetWindowText(), "TV Tuner Control: NTSC CATV");
    EXPECT_EQ(ChannelList().size(), 19u);
    RunUntil(tuner, 30);
    dialog.PressEscape();
    RunToIdle(tuner);
    EXPECT_EQ(endMessages, 2); // the scan, then tuning channel 1
    EXPECT_EQ(ActiveChannels(tuner), Range(1, 99));
    EXPECT_EQ(tuner.GetCurrentChannel(), 1);

    module->ClearDividerWrites();
    dialog.CreateModeless();
    ExpectBusyControls(false);
    EXPECT_EQ(ChannelList().size(), 99u);
    EXPECT_EQ(SelectedChannel(), "1");
    RunToIdle(tuner);
    EXPECT_EQ(module->DividerWrites(), std::vector<int>{tuner.GetDefaultDivider(1)});
    ExpectIdleControls();
}

// The other tuner chosen while the window is open: the old tuner's scan
// ends, and the window starts over on the new tuner, which tunes its
// current channel.
TEST_F(TunerScanTest, TheOtherTunerChosenWhileTheWindowIsOpen)
{
    module->SetCarriers(EveryCarrierOf(Ntsc()));
    CTuner& pal = Pal();
    dialog.SetTunerType(CTunerDlg::kPalCatv);
    Activate(pal, pal.FindChannel("E5"));
    dialog.SetTunerType(CTunerDlg::kNtscCatv);
    endMessages = 0;

    dialog.CreateModeless();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunUntil(Ntsc(), 10, CTuner::kCheckLock);
    dialog.SetTunerType(CTunerDlg::kPalCatv);
    EXPECT_EQ(Ntsc().GetScanState(), CTuner::kIdle);
    EXPECT_EQ(endMessages, 1);
    EXPECT_EQ(ActiveChannels(Ntsc()), Range(1, 9));
    EXPECT_EQ(Ntsc().GetCurrentChannel(), 1);

    EXPECT_EQ(dialog.GetWindowText(), "TV Tuner Control: PAL CATV");
    EXPECT_EQ(dialog.GetCount(IDC_TUNER_ADD_LIST), 57);
    EXPECT_EQ(dialog.GetItemText(IDC_TUNER_ADD_LIST, 0), "1");
    EXPECT_EQ(dialog.GetItemText(IDC_TUNER_ADD_LIST, 56), "S41");
    EXPECT_EQ(ChannelList(), std::vector<std::string>{"E5"});
    ExpectBusyControls(false);
    module->ClearDividerWrites();
    RunToIdle(pal);
    EXPECT_EQ(module->DividerWrites(), std::vector<int>{3426});
    EXPECT_EQ(module->IfRegisters()[2], 0x49);
    EXPECT_EQ(endMessages, 2);
    ExpectIdleControls();
}

namespace {

std::vector<std::string> FoundNames(CTuner& tuner)
{
    std::vector<std::string> names;
    for (int channel = tuner.GetFirstChannel(); channel <= tuner.GetLastChannel(); ++channel) {
        if (!tuner.IsChannelActive(channel))
            continue;
        std::string name;
        tuner.GetChannelName(channel, &name);
        names.push_back(name);
    }
    return names;
}

} // namespace

// What the simulated module receives as it starts, and what a scan of each
// table finds there: the user's guide lists both.
TEST_F(TunerScanTest, WhatAScanFindsOnTheSimulatedModule)
{
    EXPECT_EQ(module->Carriers(), (std::vector<double>{55.25, 61.25, 175.25, 193.75, 439.125, 112.25, 203.25, 311.25}));
    board.EnableTraces(false);
    dialog.CreateModeless();
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunToIdle(Ntsc());
    // 11, 38 and 98 lock on the PAL carriers E9, S22 and S2, which lie
    // within their retune range above their own frequencies.
    EXPECT_EQ(FoundNames(Ntsc()), (std::vector<std::string>{"2", "3", "7", "10", "11", "38", "98"}));
    dialog.SetTunerType(CTunerDlg::kPalCatv);
    dialog.ClickItem(IDC_TUNER_START_SCAN);
    RunToIdle(Pal());
    // E7 locks on NTSC channel 10's carrier 4.5 MHz above it; "2" and S2
    // share a frequency.
    EXPECT_EQ(FoundNames(Pal()), (std::vector<std::string>{"2", "E3", "E5", "E7", "E9", "S2", "S22"}));
}
