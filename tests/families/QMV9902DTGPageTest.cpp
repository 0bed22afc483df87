// The video DAC's DTG page: the mode set-up when the page is shown and when
// the user picks a mode, the preset tables, the labels, and what an apply
// writes while the chip's mode bits name no mode.
#include "families/QMV9902Fixture.h"
#include "res/DacIds.h"
#include "res/RegEditIds.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <map>
#include <string>

namespace {

class DtgPageTest : public QMV9902Test {
protected:
    CQMV9902DTGPage& Page() { return Sheet().DTGPage(); }
    std::vector<int> Breakpoints()
    {
        std::vector<int> values;
        for (int n = 0; n < 16; ++n)
            values.push_back(std::atoi(Page().GetDlgItemText(DtgBreakpointEdit(n)).c_str()));
        return values;
    }
    std::vector<int> LineTypes()
    {
        std::vector<int> values;
        for (int n = 0; n < 16; ++n)
            values.push_back(Page().GetCurSel(DtgLineTypeCombo(n)));
        return values;
    }
    std::string Value(int k) { return Page().GetDlgItemText(DtgValueEdit(k)); }
    // Mode bits, breakpoints 1 and 2 of 100 and 200 (line types 9 and 10),
    // total pixels 1000 and frame size 500.
    void ChipTiming(BYTE mode)
    {
        Poke({{0x38, mode}, {0x58, 100}, {0x59, 200}, {0x68, 0x9A}, {0x34, 0x03}, {0x35, 0xE8}, {0x39, 0x10},
              {0x3A, 0xF4}});
    }
};

TEST_F(DtgPageTest, ModeSetUpWhenShownAndWhenPicked)
{
    const std::vector<int> chipRows = {100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> preset720 = {6, 26, 746, 751, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> zeros(16, 0);
    const struct {
        const char* what;
        BYTE chipMode;
        int picked; // -1: shown as read
        int selection;
        bool generic, hd;
        std::vector<int> rows;
        const char* total; // total pixels shown
    } cases[] = {
        {"shown, preset mode", 2, -1, 2, false, true, preset720, "1000"},
        {"shown, generic mode", 3, -1, 3, true, true, chipRows, "1000"},
        {"shown, generic SDTV", 9, -1, 9, true, false, chipRows, "1000"},
        {"shown, mode bits 12", 12, -1, -1, false, false, zeros, "1000"},
        {"picked, preset mode", 9, 2, 2, false, true, preset720, "1650"},
        {"picked, generic mode", 4, 9, 9, true, false, {4, 7, 10, 20, 263, 264, 266, 267, 269, 270, 272, 273, 283,
                                                         284, 526, 0}, "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChipTiming(c.chipMode);
        Open(1);
        if (c.picked >= 0)
            Page().ChooseItem(IDC_DTG_MODE, c.picked);
        EXPECT_EQ(Page().GetCurSel(IDC_DTG_MODE), c.selection);
        EXPECT_EQ(Page().IsGeneric(), c.generic);
        EXPECT_EQ(Page().IsHd(), c.hd);
        EXPECT_EQ(Breakpoints(), c.rows);
        EXPECT_EQ(Value(11), c.total);
        for (int n : {0, 15}) {
            EXPECT_EQ(Page().IsDlgItemEnabled(DtgBreakpointEdit(n)), c.generic);
            EXPECT_EQ(Page().IsDlgItemEnabled(DtgBreakpointSpin(n)), c.generic);
            EXPECT_EQ(Page().IsDlgItemEnabled(DtgLineTypeCombo(n)), c.generic);
        }
        EXPECT_EQ(Events(), ""); // nothing written until the page is applied
        Sheet().DestroyWindow();
    }
}

TEST_F(DtgPageTest, A525IChipShowsItsPresetAndKeepsItsTiming)
{
    ChipTiming(0x04);
    Open(1);
    EXPECT_EQ(Page().GetDlgItemText(IDC_DTG_MODE), "SDTV 525 Interlaced (525I)");
    EXPECT_EQ(Breakpoints(), (std::vector<int>{4, 7, 10, 20, 263, 264, 266, 267, 269, 270, 272, 273, 283, 284, 526, 0}));
    EXPECT_EQ(Page().GetItemText(DtgLineTypeCombo(0), Page().GetCurSel(DtgLineTypeCombo(0))), "NEQ_NEQ");
    EXPECT_EQ(Page().GetItemText(DtgLineTypeCombo(1), Page().GetCurSel(DtgLineTypeCombo(1))), "BSP_BSP");
    EXPECT_EQ(Page().GetItemText(DtgLineTypeCombo(14), Page().GetCurSel(DtgLineTypeCombo(14))), "ACTIVE_VIDEO");
    EXPECT_FALSE(Page().IsDlgItemEnabled(DtgBreakpointEdit(0)));
    EXPECT_EQ(Value(11), "1000");
    EXPECT_EQ(Page().GetDlgItemText(IDC_DTG_FRAME_SIZE), "500");
    EXPECT_EQ(Page().GetDlgItemText(1142), "Center Equalization Pulse to Active Video (d1)");
    EXPECT_TRUE(Page().IsDlgItemVisible(DtgValueEdit(4)));
}

TEST_F(DtgPageTest, Picking720PLoadsItsTablesAndHdtvLabels)
{
    ChipTiming(0x09);
    Open(1);
    Page().ChooseItem(IDC_DTG_MODE, 2);
    EXPECT_EQ(Breakpoints(), (std::vector<int>{6, 26, 746, 751, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(LineTypes(), (std::vector<int>{2, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const char* timing[12] = {"44", "110", "44", "260", "0", "336", "0", "0", "0", "110", "0", "1650"};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Value(k), timing[k]) << k;
    EXPECT_EQ(Page().GetDlgItemText(IDC_DTG_START_LINE), "1");
    EXPECT_EQ(Page().GetDlgItemText(IDC_DTG_FIELD_SIZE), "2047");
    EXPECT_EQ(Page().GetDlgItemText(IDC_DTG_FRAME_SIZE), "750");
    EXPECT_EQ(Page().GetDlgItemText(1140), "Positive HSync Width (c)");
    EXPECT_EQ(Page().GetDlgItemText(1145), "End of Broad Pulse to Sync (k)");
    // d1, g, h, i and k1 hidden, with their up-downs and labels.
    for (int k : {4, 6, 7, 8, 10}) {
        EXPECT_FALSE(Page().IsDlgItemVisible(DtgValueEdit(k))) << k;
        EXPECT_FALSE(Page().IsDlgItemVisible(DtgValueSpin(k))) << k;
    }
    for (int label : {1142, 1147, 1144, 1149, 1146})
        EXPECT_FALSE(Page().IsDlgItemVisible(label)) << label;
    EXPECT_TRUE(Page().IsDlgItemVisible(DtgValueEdit(9)));

    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(chip->GetRegister(0x38) & 0x0F, 2);
    EXPECT_EQ(chip->GetRegister(0x5A), 746 & 0xFF);
    EXPECT_EQ(chip->GetRegister(0x51), (746 >> 8) << 4 | (751 >> 8));
    EXPECT_EQ(chip->GetRegister(0x68), 0x21);
    // Back to an SDTV mode: the SDTV/VESA labels and the hidden items again.
    Page().ChooseItem(IDC_DTG_MODE, 4);
    EXPECT_TRUE(Page().IsDlgItemVisible(DtgValueEdit(4)));
    EXPECT_EQ(Page().GetDlgItemText(1140), "Equalization Pulse Width (c)");
}

// Mode bits 10 to 15: no mode is shown, and an apply leaves the mode bits,
// breakpoints and line types of the chip as they are.
TEST_F(DtgPageTest, WithoutAModeAnApplyLeavesTheTableAlone)
{
    ChipTiming(0x9C); // DTG on, pass-through, mode bits 12
    Open(1);
    EXPECT_EQ(Page().GetCurSel(IDC_DTG_MODE), -1);
    Page().ClickItem(IDC_DTG_ON);
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S 40a 38a 1Ca P");
    EXPECT_EQ(chip->GetRegister(0x58), 100);
    EXPECT_EQ(chip->GetRegister(0x68), 0x9A);
    // The page reloaded after the apply still shows no mode and an empty table.
    EXPECT_EQ(Page().GetCurSel(IDC_DTG_MODE), -1);
    EXPECT_EQ(Breakpoints(), std::vector<int>(16, 0));
    EXPECT_EQ(LineTypes(), std::vector<int>(16, 0));
    EXPECT_FALSE(Page().IsDlgItemEnabled(DtgBreakpointEdit(0)));
    // An up-down applies at once, and still leaves the table alone.
    Page().StepUpDown(DtgValueSpin(0), 1);
    EXPECT_EQ(Events(), "S 40a 25a 01a P");
    Page().ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Page().GetCurSel(IDC_DTG_MODE), -1);
    EXPECT_EQ(Breakpoints(), std::vector<int>(16, 0));
}

// In a preset mode the table is the preset however the page came to show
// the chip: opened, read again with Read All, or reloaded after an apply.
// An up-down applied at once writes its value alone, and the table stays.
TEST_F(DtgPageTest, APresetTableStaysThroughReadAllAndApplies)
{
    const std::vector<int> preset720 = {6, 26, 746, 751, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ChipTiming(0x02); // 720P over rows of the chip's own
    Open(1);
    for (const char* shown : {"opened", "read again"}) {
        SCOPED_TRACE(shown);
        Page().StepUpDown(DtgValueSpin(0), 1);
        EXPECT_EQ(Events(), "S 40a 25a 01a P");
        EXPECT_EQ(Breakpoints(), preset720);
        EXPECT_EQ(chip->GetRegister(0x58), 100);
        Page().StepUpDown(DtgValueSpin(0), -1);
        EXPECT_EQ(Events(), "S 40a 25a 00a P");
        Page().ClickItem(IDC_READ_ALL);
        Events();
        EXPECT_EQ(Breakpoints(), preset720);
    }
}

TEST_F(DtgPageTest, AValueOutsideItsRangeIsRefused)
{
    ChipTiming(0x09); // generic: the table is the chip's
    Open(1);
    Page().TypeText(DtgValueEdit(0), "300"); // a: 0 to 255
    Page().TypeText(DtgValueEdit(1), "7");
    test.ui.AnswerMessage();
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Negative HSync Width (a): Please enter an integer between 0 and 255.");
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(chip->GetRegister(0x25), 0);
}

// A mode picked while a typed value is refused is no pick: the page stays
// as the user left it, refused text and all, until the value is put right.
TEST_F(DtgPageTest, ARefusedValueStopsAModePick)
{
    ChipTiming(0x09); // Generic SDTV
    Open(1);
    Page().TypeText(DtgValueEdit(1), "7");
    Page().TypeText(DtgValueEdit(0), "300"); // a: 0 to 255
    test.ui.AnswerMessage();
    Page().ChooseItem(IDC_DTG_MODE, 3); // Generic HDTV
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Negative HSync Width (a): Please enter an integer between 0 and 255.");
    EXPECT_EQ(Page().GetCurSel(IDC_DTG_MODE), 9);
    EXPECT_FALSE(Page().IsHd());
    EXPECT_EQ(Value(0), "300");
    EXPECT_EQ(Value(1), "7");
    EXPECT_EQ(Page().GetDlgItemText(1140), "Equalization Pulse Width (c)");

    // Put right, the pick goes through and keeps what was typed.
    Page().TypeText(DtgValueEdit(0), "30");
    Page().ChooseItem(IDC_DTG_MODE, 3);
    EXPECT_TRUE(Page().IsHd());
    EXPECT_EQ(Value(0), "30");
    EXPECT_EQ(Value(1), "7");
    EXPECT_EQ(Events(), "");
    Sheet().ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "S 40a 25a 1Ea P S 40a 26a 07a P S 40a 38a 03a P");
}

// A preset mode's table is its preset also while the rows' registers are
// not known (a refused read or write left them so): the mode the chip told
// decides it, so the greyed rows show the preset, never the shadow's rows
// nor zeros; the registers nobody knows show nothing.
TEST_F(DtgPageTest, APresetTableShowsThePresetWhileItsRowsAreNotKnown)
{
    ChipTiming(0x04);
    Open(1);
    const std::vector<int> preset525 = {4, 7, 10, 20, 263, 264, 266, 267, 269, 270, 272, 273, 283, 284, 526, 0};
    ASSERT_EQ(Breakpoints(), preset525);
    CDataXfer* bank = device->GetDataXfer();
    for (DWORD reg = 0; reg < bank->GetRegisterCount(); ++reg) {
        if (reg == 0x38 || !bank->IsRegisterAccessible(reg, kRegReadable))
            continue;
        bank->SetRegister(reg, static_cast<BYTE>(bank->GetRegister(reg) ^ 0x5A), CHWRegs::kSetQuiet);
        bank->SetRegisterKnown(reg, false);
    }
    bank->MarkAllDirty();
    Page().LoadAllPages();
    Page().ShowShadow();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Breakpoints(), preset525);
    EXPECT_EQ(Page().GetItemText(DtgLineTypeCombo(1), Page().GetCurSel(DtgLineTypeCombo(1))), "BSP_BSP");
    EXPECT_EQ(Value(11), ""); // total pixels: nobody knows them
    EXPECT_EQ(Page().GetCurSel(IDC_DTG_MODE), 4);
}

// Mode 1 picked and applied with one message of the apply refused, each
// in turn: every box and list of the page then shows what the chip holds
// (as a Read All shows it) or nothing, never a value nobody read.
TEST_F(DtgPageTest, AfterARefusedApplyEveryBoxShowsTheChipOrNothing)
{
    const auto shownBoxes = [&] {
        std::map<int, std::string> shown;
        for (int id : Page().ControlIds())
            if (Page().IsDlgItemVisible(id) && (qobject_cast<QLineEdit*>(Page().GetDlgItem(id))
                                                || qobject_cast<QComboBox*>(Page().GetDlgItem(id))))
                shown[id] = Page().GetDlgItemText(id);
        return shown;
    };
    ChipTiming(0x09);
    Open(1);
    Page().ChooseItem(IDC_DTG_MODE, 1);
    board.Faults().Clear();
    Sheet().ClickButton(IDC_SHEET_APPLY);
    const int messages = board.Faults().MessageCount();
    ASSERT_GT(messages, 0);
    Sheet().DestroyWindow();
    test.ui.AnswerTheRestByDefault();
    for (int message = 0; message < messages; ++message) {
        SCOPED_TRACE("message " + std::to_string(message) + " refused");
        ChipTiming(0x09);
        Open(1);
        Page().ChooseItem(IDC_DTG_MODE, 1);
        board.Faults().Clear();
        board.Faults().FaultAtMessage(message, SimMessageFault::NackAddress);
        Sheet().ClickButton(IDC_SHEET_APPLY);
        Events();
        const std::map<int, std::string> after = shownBoxes();
        board.Faults().Clear();
        Page().ClickItem(IDC_READ_ALL);
        Events();
        const std::map<int, std::string> chipHolds = shownBoxes();
        for (const auto& [id, text] : after) {
            if (!text.empty() && chipHolds.contains(id)) {
                EXPECT_EQ(text, chipHolds.at(id)) << "box " << id;
            }
        }
        Sheet().DestroyWindow();
    }
}

// The mode list's pick sets the whole table of a preset mode, or the mode
// bits alone of a generic one: while a row of the table is not known the
// list stays live, and its pick writes what it writes on a page that read
// the chip; while the mode bits are not known it waits. Finding that sends
// nothing and asks nothing.
TEST_F(DtgPageTest, TheModeListWaitsOnlyForTheBytesItsPickWrites)
{
    const struct {
        BYTE chipMode;
        int pick;
        BYTE unknown;
        bool live;
    } cases[] = {
        {0x00, 1, 0x58, true},  // 1080I to the 720P preset: the rows written whole
        {0x02, 3, 0x58, true},  // to a generic mode: the mode bits alone
        {0x00, 1, 0x38, false}, // the mode bits themselves
    };
    std::array<BYTE, 256> reset{};
    for (int sub = 0; sub < 256; ++sub)
        reset[sub] = chip->GetRegister(static_cast<BYTE>(sub));
    // The chip as it was reset, with the mode and timing of the case.
    const auto holds = [&](BYTE mode) {
        for (int sub = 0; sub < 256; ++sub)
            chip->SetRegister(static_cast<BYTE>(sub), reset[sub]);
        ChipTiming(mode);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.chipMode) + " to " + std::to_string(c.pick) + ", register "
                     + std::to_string(c.unknown) + " not known");
        holds(c.chipMode);
        Open(1);
        Page().ChooseItem(IDC_DTG_MODE, c.pick);
        Sheet().ClickButton(IDC_SHEET_APPLY);
        const std::string reference = Events();
        ASSERT_NE(reference, "");
        Sheet().DestroyWindow();

        holds(c.chipMode);
        Open(1);
        CDataXfer& bank = Bank();
        bank.SetRegister(c.unknown, static_cast<BYTE>(bank.GetRegister(c.unknown) ^ 0x5A), CHWRegs::kSetQuiet);
        bank.SetRegisterKnown(c.unknown, false);
        bank.MarkAllDirty();
        Page().LoadAllPages();
        Page().ShowShadow();
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(Page().IsDlgItemEnabled(IDC_DTG_MODE), c.live);
        if (c.live) {
            Page().ChooseItem(IDC_DTG_MODE, c.pick);
            Sheet().ClickButton(IDC_SHEET_APPLY);
            EXPECT_EQ(Events(), reference);
        }
        EXPECT_TRUE(test.ui.ShownSoFar().empty());
        Sheet().DestroyWindow();
    }
}

} // namespace
