// The TV Tuner Control window: what it shows when it opens, Add with its
// messages, stepping through the list, Remove Channel, Read All, Apply and
// OK, each through the window's controls on the simulated tuner module.
#include "vbi/TunerFixture.h"

#include "common/ImageButton.h"
#include "common/NumberText.h"
#include "res/Icons.h"
#include "sim/SimFaults.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class TunerDlgTest : public TunerTest {
protected:
    void TearDown() override
    {
        test.ExpectScriptDone();
        TunerTest::TearDown();
    }
    // Chooses an entry of the add list by its text and clicks Add.
    void Add(const std::string& name)
    {
        for (int i = 0; i < dialog.GetCount(IDC_TUNER_ADD_LIST); ++i)
            if (dialog.GetItemText(IDC_TUNER_ADD_LIST, i) == name)
                dialog.ChooseItem(IDC_TUNER_ADD_LIST, i);
        ASSERT_EQ(dialog.GetItemText(IDC_TUNER_ADD_LIST, dialog.GetCurSel(IDC_TUNER_ADD_LIST)), name);
        dialog.ClickItem(IDC_TUNER_ADD);
    }
    int IndexOf(const std::string& name)
    {
        const auto list = ChannelList();
        const auto it = std::find(list.begin(), list.end(), name);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
};

} // namespace

TEST_F(TunerDlgTest, WhatTheWindowShowsWhenItOpens)
{
    dialog.CreateModeless();
    EXPECT_EQ(dialog.GetWindowText(), "TV Tuner Control: NTSC CATV");
    for (int id : {IDC_TUNER_LOCKED, IDC_TUNER_AGC_ON, IDC_TUNER_CHANNEL_ACTIVE}) {
        auto* indicator = qobject_cast<CImageButton*>(dialog.GetDlgItem(id));
        ASSERT_NE(indicator, nullptr);
        EXPECT_TRUE(indicator->IsCheckBoxStyle());
        EXPECT_FALSE(indicator->GetCheck());
        EXPECT_EQ(indicator->GetIcon(CImageButton::kIn), LoadIconImage(IDI_INDICATOR_IN));
        EXPECT_EQ(indicator->GetIcon(CImageButton::kOut), LoadIconImage(IDI_INDICATOR_OUT));
    }
    // The template's lists are replaced: no channel yet, 99 to add.
    EXPECT_EQ(dialog.GetCount(IDC_TUNER_CHANNEL_LIST), 0);
    ASSERT_EQ(dialog.GetCount(IDC_TUNER_ADD_LIST), 99);
    EXPECT_EQ(dialog.GetItemText(IDC_TUNER_ADD_LIST, 0), "1");
    EXPECT_EQ(dialog.GetItemText(IDC_TUNER_ADD_LIST, 98), "99");
    EXPECT_EQ(dialog.GetCurSel(IDC_TUNER_ADD_LIST), 0);
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_CANCEL_OPERATION));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_SKIP_CHANNEL));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_START_SCAN));
    EXPECT_FALSE(dialog.IsDlgItemVisible(IDC_TUNER_TYPE));
    EXPECT_FALSE(dialog.IsDlgItemVisible(IDC_TUNER_BAND));
    auto* rf = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_TUNER_RF_FREQUENCY));
    ASSERT_NE(rf, nullptr);
    EXPECT_TRUE(rf->isReadOnly());
    EXPECT_EQ(rf->alignment(), Qt::AlignCenter);
    EXPECT_EQ(Events(), ""); // no channel is current: nothing is tuned
}

// Add fine-tunes the channel, keeps it current and selected; a channel that
// cannot be added leaves the one before current. The window opened again
// tunes the current channel, at its fine-tuned divider, and nothing else.
TEST_F(TunerDlgTest, AddAChannel)
{
    module->SetCarriers({193.75, 439.125});
    board.EnableTraces(false);
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();

    Add("10");
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_ADD));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_CANCEL_OPERATION));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_TUNER_SKIP_CHANNEL));
    RunToIdle(tuner);
    EXPECT_EQ(endMessages, 1);
    EXPECT_EQ(ActiveChannels(tuner), std::vector<int>{10});
    EXPECT_EQ(tuner.GetCurrentDivider(10), tuner.GetDefaultDivider(10) + 8);
    EXPECT_EQ(tuner.GetCurrentChannel(), 10);
    EXPECT_EQ(SelectedChannel(), "10");
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TUNER_CHANNEL_ACTIVE));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_ADD));

    module->ClearDividerWrites();
    Add("60");
    RunToIdle(tuner);
    EXPECT_EQ(endMessages, 2);
    EXPECT_EQ(module->DividerWrites().size(), 25u); // the default and 24 retunes
    EXPECT_EQ(ActiveChannels(tuner), std::vector<int>{10});
    EXPECT_EQ(tuner.GetCurrentDivider(60), tuner.GetDefaultDivider(60));
    EXPECT_EQ(tuner.GetCurrentChannel(), 10);
    EXPECT_EQ(SelectedChannel(), "10");
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_TUNER_CHANNEL_ACTIVE));

    dialog.PressEscape();
    module->ClearDividerWrites();
    dialog.CreateModeless();
    RunToIdle(tuner);
    EXPECT_EQ(module->DividerWrites(), std::vector<int>{tuner.GetDefaultDivider(10) + 8});
    EXPECT_EQ(ActiveChannels(tuner), std::vector<int>{10});
    EXPECT_EQ(tuner.GetCurrentChannel(), 10);
}

TEST_F(TunerDlgTest, AddTellsWhatItCannotAdd)
{
    dialog.CreateModeless();
    test.ui.AnswerMessage();
    dialog.SetCurSel(IDC_TUNER_ADD_LIST, -1);
    dialog.ClickItem(IDC_TUNER_ADD);
    dialog.AddString(IDC_TUNER_ADD_LIST, "0");
    test.ui.AnswerMessage();
    Add("0");
    dialog.SetTunerType(CTunerDlg::kPalCatv);
    dialog.AddString(IDC_TUNER_ADD_LIST, "S12");
    test.ui.AnswerMessage();
    Add("S12");
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Select a channel to add.",
                                                              "Channel name/number out of range",
                                                              "Channel name S12 was not found."}));
    EXPECT_EQ(Ntsc().GetScanState(), CTuner::kIdle);
    EXPECT_EQ(Pal().GetScanState(), CTuner::kIdle);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(endMessages, 0);
}

// Ch +, Ch - and a choice in the list tune a channel of the list; it ends
// in the list whatever the AFC says (here no carrier at all). Remove
// Channel tunes the previous channel, or else the next.
TEST_F(TunerDlgTest, SteppingThroughTheListAndRemovingAChannel)
{
    module->SetCarriers({});
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    for (int channel : {2, 7, 9})
        Activate(tuner, channel);
    module->ClearDividerWrites();
    struct Step {
        int id;       // a button, or the channel list
        int index;    // the list entry chosen
        int channel;  // current afterwards
    };
    const Step steps[] = {
        {IDC_TUNER_CHANNEL_DOWN, -1, 7}, {IDC_TUNER_CHANNEL_DOWN, -1, 2}, {IDC_TUNER_CHANNEL_DOWN, -1, 2},
        {IDC_TUNER_CHANNEL_UP, -1, 7},   {IDC_TUNER_CHANNEL_LIST, 2, 9},  {IDC_TUNER_CHANNEL_UP, -1, 9},
        {IDC_TUNER_CHANNEL_LIST, 0, 2},
    };
    std::vector<int> expectedWrites;
    for (const Step& step : steps) {
        const int before = tuner.GetCurrentChannel();
        if (step.id == IDC_TUNER_CHANNEL_LIST)
            dialog.ChooseItem(step.id, step.index);
        else
            dialog.ClickItem(step.id);
        RunToIdle(tuner);
        if (step.channel != before || step.id == IDC_TUNER_CHANNEL_LIST)
            expectedWrites.push_back(tuner.GetDefaultDivider(step.channel));
        EXPECT_EQ(tuner.GetCurrentChannel(), step.channel);
        EXPECT_EQ(SelectedChannel(), std::to_string(step.channel));
        EXPECT_EQ(ActiveChannels(tuner), (std::vector<int>{2, 7, 9}));
    }
    EXPECT_EQ(module->DividerWrites(), expectedWrites);

    dialog.ClickItem(IDC_TUNER_REMOVE_CHANNEL);
    RunToIdle(tuner);
    EXPECT_EQ(tuner.GetCurrentChannel(), 7);
    EXPECT_EQ(ChannelList(), (std::vector<std::string>{"7", "9"}));
    EXPECT_EQ(SelectedChannel(), "7");
    EXPECT_EQ(module->Divider(), tuner.GetDefaultDivider(7));
}

// A channel change whose PLL message the module refused tunes nothing: the
// channel before stays current, selected and shown, and the messages still
// say what the module is tuned to (Read All shows its frequency).
TEST_F(TunerDlgTest, AChannelChangeTheModuleRefusedLeavesThePreviousChannel)
{
    module->SetCarriers({});
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    const struct {
        const char* name;
        int from;
        int id;    // a button, or the channel list
        int index; // the list entry chosen
    } cases[] = {
        {"Ch -", 9, IDC_TUNER_CHANNEL_DOWN, -1},
        {"Ch +", 7, IDC_TUNER_CHANNEL_UP, -1},
        {"list", 9, IDC_TUNER_CHANNEL_LIST, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int channel : {7, c.from})
            Activate(tuner, channel);
        ASSERT_EQ(SelectedChannel(), std::to_string(c.from));
        const std::string rf = dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY);
        const std::size_t shown = test.ui.ShownSoFar().size();
        board.Faults().NackAt(CTuner::kPllAddress, SimPhase::AddressWrite, 0, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        if (c.id == IDC_TUNER_CHANNEL_LIST)
            dialog.ChooseItem(c.id, c.index);
        else
            dialog.ClickItem(c.id);
        RunToIdle(tuner);
        ASSERT_EQ(test.ui.ShownSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.ShownSoFar().back().kind, CScriptedUiServices::Kind::ErrorReport);
        EXPECT_EQ(test.ui.ShownSoFar().back().text.rfind("Write, Dev=0xC6, Addr=0xFFFFFFFF", 0), 0u);
        EXPECT_EQ(tuner.GetCurrentChannel(), c.from);
        EXPECT_EQ(SelectedChannel(), std::to_string(c.from));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY), rf);
        EXPECT_EQ(module->Divider(), tuner.GetDefaultDivider(c.from));
        EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_TUNER_CHANNEL_DOWN));
        dialog.ClickItem(IDC_TUNER_READ_ALL);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY),
                  FormatNumber("%7.2lf", tuner.GetDefaultDivider(c.from) / 16.0 - tuner.GetIfFrequency()));
    }
}

// Read All shows the status read back; Apply tunes the current channel and
// shows what it sent; without a current channel Apply sends nothing. OK
// applies and closes.
TEST_F(TunerDlgTest, ReadAllApplyAndOk)
{
    module->SetCarriers({175.25});
    dialog.CreateModeless();
    CTuner& tuner = Ntsc();
    dialog.ClickItem(IDC_TUNER_APPLY);
    EXPECT_EQ(Events(), "");

    Activate(tuner, 7);
    Events();
    test.clock.Advance(CSimTunerModule::kDefaultSettling);
    dialog.ClickItem(IDC_TUNER_READ_ALL);
    EXPECT_EQ(Events(), "S C7a 48n P S 87a 5En P");
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TUNER_LOCKED));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TUNER_AGC_ON));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TUNER_CHANNEL_ACTIVE));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_IF_OFFSET), "  12.50");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY), " 175.25");
    EXPECT_EQ(SelectedChannel(), "7");

    tuner.SetCurrentDivider(7, tuner.GetDefaultDivider(7) + 4);
    dialog.ClickItem(IDC_TUNER_APPLY);
    EXPECT_EQ(Events(), "S C6a 0Da D4a CEa 02a 40a P S 86a 00a 16a 10a 44a P");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TUNER_RF_FREQUENCY), " 175.50");
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TUNER_LOCKED)); // from the last status read

    dialog.ClickItem(IDOK);
    EXPECT_EQ(Events(), "S C6a 0Da D4a CEa 02a 40a P S 86a 00a 16a 10a 44a P");
    EXPECT_FALSE(dialog.IsCreated());
}
