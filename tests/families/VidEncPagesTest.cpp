// The encoder sheet's pages on the simulated QME1205, driven by control id
// as a user drives them: what reaches the chip, what the pages show.
#include "common/UpDownCtrl.h"
#include "families/EncoderFixture.h"
#include "families/VidEncSheet.h"
#include "families/VidEncStatusTexts.h"
#include "res/EncoderIds.h"
#include "res/RegEditIds.h"
#include "sim/SimQme1205.h"
#include "support/UnknownIdWatch.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class VidEncPagesTest : public EncoderTest {
protected:
    VidEncPagesTest()
    {
        Build(kQme1205, 0x40);
        chip = Chip<CSimQme1205>(0x40);
        sheet = Encoder().GetVidEncSheet();
    }
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        EncoderTest::TearDown();
    }
    // Opens the sheet on a page; the reads are behind us.
    template <typename Page>
    Page& Open(Page& page)
    {
        sheet->CreateModeless();
        sheet->SetActivePage(static_cast<int>(page.GetPageIndex()));
        Events();
        return page;
    }
    void Apply() { sheet->ClickButton(IDC_SHEET_APPLY); }

    std::shared_ptr<CSimQme1205> chip;
    CVidEncSheet* sheet = nullptr;
    CUnknownIdWatch unknownIds;
};

TEST_F(VidEncPagesTest, DigitalInputChoicesAndGainsReachTheirBits)
{
    chip->SetRegister(0x60, 0x41);
    CVidEncDigitalInputPage& page = Open(sheet->DigitalInputPage());
    EXPECT_EQ(page.GetCount(IDC_DI_FV_DETECT), 3); // the third item is empty, and there
    EXPECT_EQ(page.GetItemText(IDC_DI_FV_DETECT, 2), "");
    EXPECT_EQ(page.GetItemText(IDC_DI_INPUT_FORMAT, 2), "  8-line YUV 4:2:2");
    EXPECT_EQ(page.GetDlgItemText(IDC_DI_LATCHING_MODE), ""); // shown, tied to no field
    auto* latching = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_DI_LATCHING_MODE));
    ASSERT_NE(latching, nullptr);
    EXPECT_TRUE(latching->isReadOnly());

    page.ChooseItem(IDC_DI_SAMPLING_RATE, 1); // Square Pixel
    EXPECT_EQ(Events(), "");                  // a choice waits for the apply
    Apply();
    EXPECT_EQ(Events(), "S 40a 62a 80a P");

    page.TypeText(IDC_DI_Y_GAIN, "300"); // bit 8 goes to 0x60 bit 5, beside the bits it keeps
    Apply();
    EXPECT_EQ(Events(), "S 40a 5Fa 2Ca 61a P");
    EXPECT_EQ(chip->GetRegister(0x5F), 0x2C);
    EXPECT_EQ(page.GetPos(IDC_DI_Y_GAIN_SPIN), 300);
}

TEST_F(VidEncPagesTest, ASpinClickGoesToTheChipAtOnce)
{
    chip->SetRegister(0x5E, 0x85); // bit 7: Cr gain bit 8; blank level 5
    CVidEncColorModPage& page = Open(sheet->ColorModPage());
    EXPECT_EQ(page.GetDlgItemText(IDC_CM_BLANK_LEVEL), "5");
    page.StepUpDown(IDC_CM_BLANK_LEVEL_SPIN, +1);
    EXPECT_EQ(Events(), "S 40a 5Ea 86a P");
    // A real click on the arrow takes the same path.
    QTest::mouseClick(dynamic_cast<CUpDownCtrl*>(page.GetDlgItem(IDC_CM_BLACK_LEVEL_SPIN))->UpButton(),
                      Qt::LeftButton);
    EXPECT_EQ(Events(), "S 40a 5Da 01a P");
}

TEST_F(VidEncPagesTest, ThePhaseShowsDegreesAndTypedDegreesMoveIt)
{
    chip->SetRegister(0x5A, 255);
    CVidEncColorModPage& page = Open(sheet->ColorModPage());
    EXPECT_EQ(page.GetDlgItemText(IDC_CM_PHASE), "360.000");
    chip->SetRegister(0x5A, 128);
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(page.GetDlgItemText(IDC_CM_PHASE), "180.706");
    Events();

    page.TypeText(IDC_CM_PHASE, "90");
    EXPECT_EQ(page.GetPos(IDC_CM_PHASE_SPIN), 63); // 255 * 90 / 360 = 63.75
    EXPECT_EQ(Events(), "");
    Apply();
    EXPECT_EQ(Events(), "S 40a 5Aa 3Fa P");
    // No phase leaves the up-down where it is, and the apply refuses it.
    for (const char* typed : {"east", "1,5", "361", ""}) {
        SCOPED_TRACE(typed);
        page.TypeText(IDC_CM_PHASE, typed);
        EXPECT_EQ(page.GetPos(IDC_CM_PHASE_SPIN), 63);
        const size_t told = test.ui.TextsSoFar().size();
        test.ui.AnswerMessage();
        Apply();
        EXPECT_EQ(test.ui.TextsSoFar().size(), told + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back().rfind(page.BoxName(IDC_CM_PHASE) + ": Please enter a number", 0), 0u)
            << test.ui.TextsSoFar().back();
        EXPECT_EQ(Events(), "");
    }

    // A click shows its position in degrees and writes that position, not
    // one read back from the rounded text (4.235 degrees would give 2).
    page.SetPos(IDC_CM_PHASE_SPIN, 2);
    page.StepUpDown(IDC_CM_PHASE_SPIN, +1);
    EXPECT_EQ(page.GetDlgItemText(IDC_CM_PHASE), "  4.235");
    EXPECT_EQ(Events(), "S 40a 5Aa 03a P");
}

TEST_F(VidEncPagesTest, TheFrequencyFactorTakesAllThirtyTwoBits)
{
    CVidEncColorModPage& page = Open(sheet->ColorModPage());
    page.TypeText(IDC_CM_FREQ_FACTOR, "4294967295");
    Apply();
    EXPECT_EQ(Events(), "S 40a 63a FFa FFa FFa FFa P");
    page.TypeText(IDC_CM_FREQ_FACTOR, "4294967296");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(Events(), "");
}

TEST_F(VidEncPagesTest, StatusTextsFollowTheStatusRegister)
{
    chip->SetConnections(true, false);
    chip->SetCaptionsSent(false, false);
    chip->RestartFieldSequence(); // 0x02 reads 0x40
    CVidEncStatusPage& page = Open(sheet->StatusPage());
    const std::pair<int, const char*> texts[] = {
        {IDC_ST_SVIDEO, "Connected"},  {IDC_ST_COMPOSITE, "NOT Connected"}, {IDC_ST_CC_EVEN, "Data Pending"},
        {IDC_ST_CC_ODD, "Data Pending"}, {IDC_ST_FIELD_SEQUENCE, "0"},        {IDC_ST_DEVICE_ID, "5"},
        {IDC_ST_REVISION_ID, "2"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(page.GetDlgItemText(id), text) << id;

    chip->SetConnections(false, true);
    chip->SetCaptionsSent(true, true);
    page.ClickItem(IDC_READ_ALL);
    Events();
    EXPECT_EQ(page.GetDlgItemText(IDC_ST_SVIDEO), "NOT Connected");
    EXPECT_EQ(page.GetDlgItemText(IDC_ST_COMPOSITE), "Connected");
    EXPECT_EQ(page.GetDlgItemText(IDC_ST_CC_ODD), "No Data Pending");
    Apply();
    EXPECT_EQ(Events(), ""); // nothing on the page is written
}

TEST_F(VidEncPagesTest, SourceLinesTakes1022AndRefuses1023)
{
    EXPECT_EQ(sheet->ScalerPage().Value(IDC_SC_LINE_SELECT), 17u); // before any read
    CVidEncScalerPage& page = Open(sheet->ScalerPage());
    page.TypeText(IDC_SC_SRC_LINES, "1022");
    Apply();
    EXPECT_EQ(Events(), "S 40a 91a FEa P S 40a 93a 03a P");

    page.TypeText(IDC_SC_SRC_LINES, "1023");
    test.ui.AnswerMessage();
    sheet->ClickButton(IDC_SHEET_OK);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Source Lines Per Frame: Please enter an integer between 0 and 1022.");
    EXPECT_EQ(Events(), "");     // refused: nothing written
    EXPECT_TRUE(sheet->IsOpen()); // and OK leaves the sheet open for a fix
    page.TypeText(IDC_SC_SRC_LINES, "2");
    sheet->ClickButton(IDC_SHEET_OK);
    EXPECT_EQ(Events(), "S 40a 91a 02a P S 40a 93a 00a P");
    EXPECT_FALSE(sheet->IsOpen());
}

TEST_F(VidEncPagesTest, ProgrammableIOWritesTheChosenPinAndRefusesAContradiction)
{
    chip->SetRegister(0x90, 0x01); // SCN set
    CVidEncProgIOPage& page = Open(sheet->ProgIOPage());
    EXPECT_EQ(page.GetCurSel(IDC_PIO_RCV1_DIRECTION), 2); // not in use yet: " Not Used"
    EXPECT_EQ(page.GetCount(IDC_PIO_RCV1_SIGNAL), 0);

    page.ChooseItem(IDC_PIO_RCV1_DIRECTION, 1); // Output Pin
    EXPECT_EQ(page.GetItemText(IDC_PIO_RCV1_SIGNAL, 3), "NFO");
    EXPECT_EQ(page.GetCurSel(IDC_PIO_RCV1_SIGNAL), -1);
    EXPECT_EQ(page.GetItemText(IDC_PIO_RCV1_POLARITY, 1), "Active Low Output");
    page.ChooseItem(IDC_PIO_RCV1_SIGNAL, 1); // FSO: SCN 0, RCV1AB 1
    EXPECT_EQ(page.GetDlgItemText(IDC_PIO_BIT_FIRST), "0");
    EXPECT_EQ(page.GetDlgItemText(IDC_PIO_BIT_FIRST + 1), "?");
    Apply();
    EXPECT_EQ(Events(), "S 40a 6Ca 50a P S 40a 90a 00a P");

    // RCV2 on HSI needs HSINSEL 1; RCV1 moved to VSI agrees, then CBNI on
    // RCV2 (HSINSEL 0) is refused: the old direction and signal come back.
    page.ChooseItem(IDC_PIO_RCV1_DIRECTION, 0);
    page.ChooseItem(IDC_PIO_RCV1_SIGNAL, 0);
    page.ChooseItem(IDC_PIO_RCV2_DIRECTION, 0);
    page.ChooseItem(IDC_PIO_RCV2_SIGNAL, 0);
    page.ChooseItem(IDC_PIO_RCV2_SIGNAL, 1);
    EXPECT_EQ(page.GetCurSel(IDC_PIO_RCV2_DIRECTION), 0);
    EXPECT_EQ(page.GetCurSel(IDC_PIO_RCV2_SIGNAL), 0);
    EXPECT_EQ(page.GetDlgItemText(IDC_PIO_BIT_FIRST + 1), "1");

    // A window edge above 2047 is refused; nothing typed is cut to the box.
    page.TypeText(IDC_PIO_RCV2_START, "20471");
    EXPECT_EQ(page.GetDlgItemText(IDC_PIO_RCV2_START), "20471");
    Events();
    page.TypeText(IDC_PIO_RCV2_START, "2048");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(test.ui.TextsSoFar().back(), "RCV2 H Active Start: Please enter an integer between 0 and 2047.");
    EXPECT_EQ(Events(), "");
}

// An output pin whose signal nobody chose stays without one: the next apply
// asks nothing of the control bits.
TEST_F(VidEncPagesTest, AnOutputPinWithoutASignalAddsNoRequirement)
{
    CVidEncProgIOPage& page = Open(sheet->ProgIOPage());
    page.ChooseItem(IDC_PIO_RCV1_DIRECTION, 1); // Output Pin
    Apply();
    EXPECT_EQ(Events(), "S 40a 6Ca 10a P");
    EXPECT_EQ(page.GetCurSel(IDC_PIO_RCV1_SIGNAL), -1);
    Apply();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(page.GetCurSel(IDC_PIO_RCV1_SIGNAL), -1);
}

// A pin the user has not given a direction since the chip was read keeps
// its direction and polarity: an apply from another page leaves the
// programmable I/O registers alone.
TEST_F(VidEncPagesTest, AnApplyFromAnotherPageLeavesTheProgrammableIOAlone)
{
    chip->SetRegister(0x6C, 0xDB);
    chip->SetRegister(0x6D, 0xF7);
    sheet->CreateModeless();
    sheet->SetActivePage(CVidEncProgIOPage::kPageIndex); // seen, but nothing chosen
    sheet->SetActivePage(CVidEncDigitalInputPage::kPageIndex);
    Events();
    sheet->DigitalInputPage().ChooseItem(IDC_DI_SAMPLING_RATE, 1);
    Apply();
    EXPECT_EQ(Events(), "S 40a 62a 80a P");
    EXPECT_EQ(chip->GetRegister(0x6C), 0xDB);
    EXPECT_EQ(chip->GetRegister(0x6D), 0xF7);
}

TEST_F(VidEncPagesTest, SyncPageShowsWhatTheLineCountWriteLeft)
{
    chip->SetRegister(0x7D, 0x30);
    CVidEncSyncPage& page = Open(sheet->SyncPage());
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_FIRST_LINE), "256");
    EXPECT_TRUE(Encoder().WriteLineCount(625, 1));
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_HALF_LINES), "0"); // the shadow waits for a read
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_HALF_LINES), "624");
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_FIRST_LINE), "256");
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_LAST_LINE), "256");
}

TEST(VidEncStatusText, WordsAndNumbersArePickedByControl)
{
    const struct {
        int control;
        DWORD value;
        const char* text;
    } cases[] = {
        {IDC_ST_SVIDEO, 1, "Connected"},           {IDC_ST_COMPOSITE, 0, "NOT Connected"},
        {IDC_ST_CC_EVEN, 1, "No Data Pending"},    {IDC_ST_CC_ODD, 0, "Data Pending"},
        {IDC_DI_LATCHING_MODE, 1, "Both edges of LLC"}, {IDC_DI_LATCHING_MODE, 0, "Rising edge of LLC"},
        {IDC_ST_DEVICE_ID, 200, "200"},            {IDC_ST_FIELD_SEQUENCE, 7, "7"},
        {4242, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VidEncStatusText(c.control, c.value), c.text) << c.control << " " << c.value;
}

} // namespace
