// The QMD8804's sheet and its pages on the shared page classes, worked by
// control id on the chip's model.
#include "decoder/DecoderTrace.h"
#include "families/QMD8804Fixture.h"
#include "platform/UiServices.h"
#include "res/DacIds.h"
#include "res/QMD8804Ids.h"

#include <chrono>
#include "res/RegEditIds.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

namespace {

constexpr DWORD kCscBase = 0x80000304; // CSC_BL1, record 0

// The 16-bit value of CSC indirect field f (its low byte's record first).
WORD CscCode(const CSimQmd8804& chip, int f)
{
    constexpr DWORD kLow[] = {2, 0, 6, 4, 10, 8, 14, 12, 16};
    return static_cast<WORD>(chip.Memory(kCscBase + kLow[f]) | chip.Memory(kCscBase + kLow[f] + 1) << 8);
}

class QMD8804PagesTest : public QMD8804Test {
protected:
    void SetUp() override { Build(); }
    void Apply() { Sheet().ClickButton(IDC_SHEET_APPLY); }
    // The register as a read refused for good leaves it: its shadow byte
    // not the chip's, not known; the page shows the shadow again.
    void MakeUnknown(CMyPage& page, BYTE sub)
    {
        CDataXfer& bank = Shadow();
        bank.SetRegister(sub, static_cast<BYTE>(bank.GetRegister(sub) ^ 0x5A), CHWRegs::kSetQuiet);
        bank.SetRegisterKnown(sub, false);
        bank.MarkAllDirty();
        page.LoadAllPages();
        page.ShowShadow();
    }
};

} // namespace

TEST_F(QMD8804PagesTest, TheSheetShowsItsPagesAndReadsOnlyOnRequest)
{
    EXPECT_EQ(Sheet().GetCaption(), "QMD8804T (0xB8) Property Sheets");
    std::vector<std::string> captions;
    for (DWORD i = 0; i < Sheet().GetPageCount(); ++i)
        captions.push_back(Sheet().GetPageByIndex(i)->GetCaption());
    EXPECT_EQ(captions, (std::vector<std::string>{"Analog Controls", "Chroma Data Path", "Luma Data Path",
                                                  "Synchronization", "Component Gain / Offset", "CSC",
                                                  "Output Controls", "Video Decoder Status"}));

    CMyPage& page = Open(CQMD8804Sheet::kLuma);
    Sheet().OnActivate(WA_INACTIVE);
    Sheet().SetActivePage(CQMD8804Sheet::kChroma);
    Events();
    Sheet().OnActivate(WA_ACTIVE);
    EXPECT_EQ(Sheet().GetActiveIndex(), CQMD8804Sheet::kChroma);
    EXPECT_EQ(Events(), "");

    // Read All reads both banks: the CSC records through the host port.
    page.ClickItem(IDC_READ_ALL);
    const std::string read = Events();
    EXPECT_NE(read.find("S B8a E7a P"), std::string::npos);
    EXPECT_NE(read.find("S B8a 08a 04a P S B8a 09a 03a P S B8a 0Aa 00a P S B8a 0Ba 80a P"), std::string::npos);
}

TEST_F(QMD8804PagesTest, ChromaThresholdHueAndCombFilter)
{
    chip->SetRegister(0xCD, 0x80);
    chip->SetRegister(0xC6, 31); // threshold field 31: spin 0
    auto& page = static_cast<CQMD8804ChromaPage&>(Open(CQMD8804Sheet::kChroma));
    EXPECT_EQ(page.Value(1059), 0);
    EXPECT_EQ(page.GetDlgItemText(1045), "-30.000");
    EXPECT_EQ(page.Value(1047), 0); // hue 0x80: position 0, -180 degrees
    EXPECT_EQ(page.GetDlgItemText(1061), "-180");
    EXPECT_EQ(page.GetCount(CQMD8804ChromaPage::kCombFilter), CQMD8804::kCombChoices);

    page.ChooseItem(CQMD8804ChromaPage::kCombFilter, 9);
    page.SetPos(1059, 31);
    page.TypeText(1045, "31");
    Apply();
    EXPECT_EQ(chip->GetRegister(0xC6) & 0x1F, 0); // spin 31 writes 0
    EXPECT_EQ(chip->GetRegister(0xCE) & 0x0C, 0x08);    // adaptive
    EXPECT_EQ(chip->GetRegister(0xCF) >> 4, 7);
    EXPECT_EQ(page.GetCurSel(CQMD8804ChromaPage::kCombFilter), 9);
    EXPECT_EQ(page.GetDlgItemText(1045), "-18.000");
}

TEST_F(QMD8804PagesTest, LumaDelayCodes)
{
    auto& page = static_cast<CQMD8804LumaPage&>(Open(CQMD8804Sheet::kLuma));
    const std::pair<const char*, BYTE> rows[] = {{"-1", 8}, {"7", 7}, {"-8", 15}, {"0", 0}};
    for (const auto& [typed, code] : rows) {
        SCOPED_TRACE(typed);
        page.TypeText(CVidDecLumaDataPathPage::kDelayValue, typed);
        Apply();
        EXPECT_EQ(chip->GetRegister(0xC7) & 0x0F, code);
        EXPECT_EQ(page.GetDlgItemText(CVidDecLumaDataPathPage::kDelayValue), typed);
    }
}

TEST_F(QMD8804PagesTest, CscCellsAreS213CodesAndOnlyEditedOnesAreWritten)
{
    auto& page = static_cast<CQMD8804CSCPage&>(Open(CQMD8804Sheet::kCsc));
    EXPECT_FALSE(page.IsDlgItemVisible(IDC_CSC_CELL[3]));
    EXPECT_FALSE(page.IsDlgItemVisible(IDC_CSC_SMPTE));
    EXPECT_TRUE(page.IsDlgItemVisible(IDC_CSC_MODE));

    page.TypeText(IDC_CSC_CELL[0], "1.164");
    page.TypeText(IDC_CSC_CELL[1], "-0.391");
    page.TypeText(IDC_CSC_CELL[4], "2.018");
    Apply();
    EXPECT_EQ(CscCode(*chip, 0), 0x253F);
    EXPECT_EQ(CscCode(*chip, 1), 0xF37D);
    EXPECT_EQ(CscCode(*chip, 3), 0x4093);
    EXPECT_EQ(page.GetDlgItemText(IDC_CSC_CELL[1]), "-0.391");

    // A value S2.13 cannot hold is refused, naming the cell; nothing is written.
    Events();
    page.TypeText(IDC_CSC_CELL[2], "4.0");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(test.ui.TextsSoFar().back(),
              "CSC row 1, coefficient 3: \"4.0\" is out of range; coefficients lie between -4.000 and 3.999.");
    EXPECT_EQ(Events(), "");
    page.TypeText(IDC_CSC_CELL[2], "-4.0");
    Apply();
    EXPECT_EQ(CscCode(*chip, 2), 0x8000);

    // An apply from another page leaves the matrix alone, though the shown
    // texts are rounded.
    chip->SetMemory(kCscBase + 2, 0x01); // 0x2501: shown as 1.156, which encodes as 0x24FE
    CMyPage& chroma = Open(CQMD8804Sheet::kChroma);
    chroma.ClickItem(IDC_READ_ALL);
    Events();
    Sheet().SetActivePage(CQMD8804Sheet::kCsc);
    Sheet().SetActivePage(CQMD8804Sheet::kChroma);
    Apply();
    // No byte went to the data port: the page reads, and writes nothing there.
    EXPECT_FALSE(std::regex_search(Events(), std::regex("S B8a 00a [0-9A-F]{2}a P")));
    EXPECT_EQ(CscCode(*chip, 0), 0x2501);
}

TEST_F(QMD8804PagesTest, EverySystemAndDirectionLoadsAPreset)
{
    auto& page = static_cast<CQMD8804CSCPage&>(Open(CQMD8804Sheet::kCsc));
    const struct {
        int system, direction;
        const char* first;
    } cases[] = {
        {IDC_CSC_SDTV, IDC_CSC_YCBCR_TO_RGB, "1.164"},
        {IDC_CSC_HDTV, IDC_CSC_YCBCR_TO_RGB, "1.164"},
        {IDC_CSC_SDTV, IDC_CSC_RGB_TO_YCBCR, "0.504"},
        {IDC_CSC_HDTV, IDC_CSC_RGB_TO_YCBCR, "0.614"},
    };
    const char* second[] = {"-0.391", "-0.534", "0.098", "0.062"};
    for (int i = 0; i < 4; ++i) {
        page.ClickItem(cases[i].system);
        page.ClickItem(cases[i].direction);
        page.ClickItem(IDC_CSC_LOAD_PRESET);
        EXPECT_EQ(page.GetDlgItemText(IDC_CSC_CELL[0]), cases[i].first) << i;
        EXPECT_EQ(page.GetDlgItemText(IDC_CSC_CELL[1]), second[i]) << i;
    }
    EXPECT_TRUE(test.ui.TextsSoFar().empty());
}

TEST_F(QMD8804PagesTest, StatusShowsTheChipIdAndClearsLostLock)
{
    test.clock.Advance(CSimQmd8804::kSettling * 2);
    chip->SetRegister(0xD0, 0x80);
    CMyPage& page = Open(CQMD8804Sheet::kStatus);
    EXPECT_EQ(page.GetDlgItemText(1709), "00012345");
    EXPECT_EQ(page.GetDlgItemText(1707), "Device ID");
    EXPECT_EQ(page.GetDlgItemText(1021), "SQUARE PIXEL");
    page.ClickItem(1708);
    const std::string events = Events();
    EXPECT_EQ(events.rfind("S B8a E0a 01a P", 0), 0u) << events;
    EXPECT_EQ(events.find("39a"), std::string::npos);

    // A clear the chip refused is the click's one report: nothing is read.
    board.Faults().NackSubAddress(kAddress, 0xE0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    page.ClickItem(1708);
    EXPECT_EQ(Events(), "S B8a E0n P");
    test.ExpectScriptDone();
}

TEST_F(QMD8804PagesTest, OutputControlsApplyWithTheSheetButtons)
{
    chip->SetRegister(0xD0, 0x48); // extended range, embedded syncs
    CMyPage& page = Open(CQMD8804Sheet::kOutput);
    EXPECT_EQ(page.GetCurSel(IDC_QO_CODE_RANGE), 1);
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_QO_EMBEDDED_SYNCS));
    page.ChooseItem(IDC_QO_FORMAT, 6); // "48-bit interleave (PCLK/2 rate)"
    page.ClickItem(IDC_QO_SAMPLING_SQUARE);
    EXPECT_EQ(Events(), ""); // nothing until Apply
    Apply();
    EXPECT_EQ(Events(), "S B8a D0a CEa P");
    EXPECT_EQ(chip->GetRegister(0xD0), 0xCE);

    // The Status page shows the sampling the Output page chose.
    Sheet().SetActivePage(CQMD8804Sheet::kStatus);
    EXPECT_EQ(Sheet().GetPageByIndex(CQMD8804Sheet::kStatus)->GetDlgItemText(1021), "SQUARE PIXEL");
}

TEST_F(QMD8804PagesTest, SynchronizationDeltasSpinsAndDetection)
{
    chip->SetRegister(0xDB, 0xF6);
    chip->SetRegister(0x94, 0x40); // HS detected, from HSYNC
    CMyPage& page = Open(CQMD8804Sheet::kSync);
    EXPECT_EQ(page.GetPos(IDC_QS_VBLK_START_SPIN), 118);
    EXPECT_EQ(page.GetDlgItemText(IDC_QS_VBLK_START), "-10");
    EXPECT_EQ(page.GetDlgItemText(IDC_QS_HS_ACTIVITY), "DETECTED");
    EXPECT_EQ(page.GetDlgItemText(IDC_QS_HS_SOURCE), "HSYNC");

    // A typed delta moves its up-down and writes nothing until applied.
    page.TypeText(IDC_QS_VBLK_START, "-20");
    EXPECT_EQ(page.GetPos(IDC_QS_VBLK_START_SPIN), 108);
    EXPECT_EQ(Events(), "");
    Apply();
    EXPECT_EQ(chip->GetRegister(0xDB), 0xEC);
    page.TypeText(IDC_QS_VBLK_START, "127");
    Apply();
    EXPECT_EQ(chip->GetRegister(0xDB), 0x7F);

    // 128 does not fit a signed byte: refused, nothing written.
    Events();
    page.TypeText(IDC_QS_VBLK_STOP, "128");
    test.ui.AnswerMessage();
    Apply();
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(Events(), "");
    page.TypeText(IDC_QS_VBLK_STOP, "0");

    // An up-down step shows its position and applies at once.
    page.TypeText(IDC_QS_HSYN_START, "99");
    Events();
    page.StepUpDown(IDC_QS_HSYN_START_SPIN, 1);
    EXPECT_EQ(page.GetDlgItemText(IDC_QS_HSYN_START), "100");
    EXPECT_EQ(chip->GetRegister(0xD6), 0x64);
    EXPECT_EQ(chip->GetRegister(0xD7) & 0x0F, 0);
}

TEST_F(QMD8804PagesTest, AnalogGainsFollowTheLockedYGSlider)
{
    chip->SetRegister(0x86, 0x10); // a clamp width the up-down can show
    CMyPage& page = Open(CQMD8804Sheet::kAnalog);
    page.ClickItem(IDC_QG_GAIN_LOCK);
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_QA_GAIN_SLIDER[1]));
    Events();
    page.DragSlider(IDC_QA_GAIN_SLIDER[0], 200);
    for (int box : IDC_QA_GAIN_BOX)
        EXPECT_EQ(page.GetDlgItemText(box), "200") << box;
    EXPECT_EQ(Events(), "S B8a 88a C8a P S B8a 89a C8a P S B8a 8Aa C8a P"); // one apply

    page.ClickItem(IDC_QG_GAIN_LOCK); // unlocked: one channel alone
    page.DragSlider(IDC_QA_GAIN_SLIDER[2], 10);
    EXPECT_EQ(Events(), "S B8a 88a 0Aa P");
    EXPECT_EQ(page.GetDlgItemText(IDC_QA_GAIN_BOX[0]), "200");
}

// With another channel's gain unknown the lock waits (a click copies the
// first channel into it, a byte the chip may hold already) and its box shows
// nothing; the lock is still off, so the first slider stays live and its
// drag writes its own register alone.
TEST_F(QMD8804PagesTest, AGreyedLockLeavesTheFirstChannelToItself)
{
    chip->SetRegister(0x86, 0x10);
    chip->SetRegister(0x88, 0x40);
    chip->SetRegister(0x89, 0x50);
    chip->SetRegister(0x8A, 0x60);
    CMyPage& page = Open(CQMD8804Sheet::kAnalog);
    Events();
    page.DragSlider(IDC_QA_GAIN_SLIDER[0], 200);
    const std::string first = Events();
    ASSERT_EQ(first.size(), std::string("S B8a 8Aa C8a P").size()) << first;
    const DWORD own = std::stoul(first.substr(6, 2), nullptr, 16);
    const DWORD other = own == 0x89 ? 0x8A : 0x89;

    MakeUnknown(page, static_cast<BYTE>(other));
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_QG_GAIN_LOCK));
    ASSERT_TRUE(page.IsDlgItemEnabled(IDC_QA_GAIN_SLIDER[0]));
    page.DragSlider(IDC_QA_GAIN_SLIDER[0], 100);
    EXPECT_EQ(Events(), Wr(0xB8, static_cast<BYTE>(own), 100));
}

TEST_F(QMD8804PagesTest, DefaultAndSingleStepRunOnTheClock)
{
    chip->SetRegister(0x86, 0x10);
    chip->SetRegister(0x89, 0x80);
    CMyPage& page = Open(CQMD8804Sheet::kAnalog);
    page.DragSlider(IDC_QA_OFFSET_SLIDER[1], 3);
    page.ClickItem(IDC_QG_OFFSET_DEFAULT);
    EXPECT_EQ(chip->GetRegister(0xAB), 128);
    EXPECT_EQ(page.GetDlgItemText(IDC_QA_OFFSET_BOX[2]), "128");

    Events();
    const auto before = test.clock.Now();
    page.ClickItem(IDC_QG_GAIN_STEP);
    const std::string events = Events();
    // 65 applies: positions 0, 4, ..., 252, then 255; each writes the Y/G gain.
    std::size_t applies = 0;
    for (std::size_t at = events.find("S B8a 89a"); at != std::string::npos; at = events.find("S B8a 89a", at + 1))
        ++applies;
    EXPECT_EQ(applies, 65u);
    EXPECT_EQ(events.rfind("S B8a 88a FFa P S B8a 89a FFa P S B8a 8Aa FFa P"), events.size() - 47);
    EXPECT_GE(test.clock.Now() - before, std::chrono::milliseconds(6400));
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_QG_GAIN_LOCK));

    // A step the chip refuses ends the sweep there, unheld.
    board.Faults().NackSubAddress(kAddress, 0x89);
    test.ui.AnswerTheRestByDefault();
    const auto refused = test.clock.Now();
    page.ClickItem(IDC_QG_GAIN_STEP);
    EXPECT_LT(test.clock.Now() - refused, std::chrono::milliseconds(100));
    board.Faults().Clear();
}

TEST_F(QMD8804PagesTest, ComponentGainComesFromTheSliderPosition)
{
    CMyPage& page = Open(CQMD8804Sheet::kGainOffset);
    page.DragSlider(IDC_QC_GAIN_SLIDER[0], 64);
    EXPECT_EQ(page.GetDlgItemText(IDC_QC_GAIN_BOX[0]), "  0.50");
    EXPECT_EQ(chip->GetRegister(0xA3), 64);

    const std::pair<const char*, BYTE> typed[] = {{"1.5", 192}, {"1.999", 255}, {"2.0", 255}, {"0.03", 3}};
    for (const auto& [text, code] : typed) {
        SCOPED_TRACE(text);
        page.TypeText(IDC_QC_GAIN_BOX[1], text);
        Apply();
        EXPECT_EQ(chip->GetRegister(0xA4), code);
    }
    // The box shows "  0.02" for slider 3, and an apply leaves 3 as it is.
    EXPECT_EQ(page.GetDlgItemText(IDC_QC_GAIN_BOX[1]), "  0.02");
    Events();
    page.DragSlider(IDC_QC_OFFSET_SLIDER[0], 7);
    EXPECT_EQ(Events(), "S B8a A6a 07a P");
}

// A typed gain outside 0.0-2.0 or offset outside 0-255, or a text that is
// no number, is refused with the data-exchange message; nothing is written.
TEST_F(QMD8804PagesTest, TypedComponentValuesOutsideTheirRangeAreRefused)
{
    CMyPage& page = Open(CQMD8804Sheet::kGainOffset);
    const struct {
        int box;
        const char* text;
        const char* message;
    } refused[] = {
        {IDC_QC_GAIN_BOX[1], "3", "Component Gain, Cb/B: Please enter a number between 0 and 2."},
        {IDC_QC_OFFSET_BOX[0], "300", "Component Offset, Y/G: Please enter an integer between 0 and 255."},
        {IDC_QC_OFFSET_BOX[2], "abc", "Component Offset, Cr/R: Please enter an integer."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        const std::string before = page.GetDlgItemText(r.box);
        page.TypeText(r.box, r.text);
        test.ui.AnswerMessage();
        Apply();
        const std::vector<std::string> texts = test.ui.TextsSoFar();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), r.message);
        EXPECT_EQ(Events(), "");
        page.TypeText(r.box, before);
    }
    Apply();
    EXPECT_EQ(Events(), "");
}

// A drag on the Analog Controls page while a register of another page is
// not known: the drag's apply finds again which controls wait, trying the
// sweeps, whose locks grey the very slider the user holds. The trials let
// his drag be: it sends what it sends on a page that read the chip, and
// the sweeps, which follow no byte of that register, stay live after it
// and send what they send there. With the Y/G gain unknown the gain sweep
// (its first step writes the gain only where it moves it) waits, and the
// offset sweep does not.
TEST_F(QMD8804PagesTest, ADragLeavesTheSweepsLiveOverAnotherPagesUnknownRegister)
{
    constexpr BYTE kSaturation = 0x85;
    constexpr BYTE kYGain = 0x89;
    // The drag, then each sweep still live: what went on the bus.
    const auto run = [this](std::optional<BYTE> unknown, bool gainSweepLive) {
        for (const BYTE reg : {0x88, 0x89, 0x8A, 0xA9, 0xAA, 0xAB})
            chip->SetRegister(reg, static_cast<BYTE>(0x40 + reg));
        chip->SetRegister(0x86, 0x10);
        CMyPage& page = Open(CQMD8804Sheet::kAnalog);
        if (unknown) {
            MakeUnknown(page, *unknown);
            EXPECT_EQ(Events(), "");
        }
        EXPECT_TRUE(page.IsDlgItemEnabled(IDC_QA_GAIN_SLIDER[1]));
        page.DragSlider(IDC_QA_GAIN_SLIDER[1], 77);
        std::string sent = Events() + "\n";
        EXPECT_EQ(page.IsDlgItemEnabled(IDC_QG_GAIN_STEP), gainSweepLive);
        EXPECT_TRUE(page.IsDlgItemEnabled(IDC_QG_OFFSET_STEP));
        EXPECT_TRUE(page.IsDlgItemEnabled(IDC_QA_GAIN_SLIDER[1]));
        for (const int sweep : {IDC_QG_GAIN_STEP, IDC_QG_OFFSET_STEP})
            if (page.IsDlgItemEnabled(sweep)) {
                page.ClickItem(sweep);
                sent += Events() + "\n";
            }
        EXPECT_TRUE(test.ui.ShownSoFar().empty());
        // The locks are the page's own setting, kept to the next opening.
        for (const int lock : {IDC_QG_GAIN_LOCK, IDC_QG_OFFSET_LOCK})
            if (page.IsDlgButtonChecked(lock))
                page.ClickItem(lock);
        Sheet().ClickButton(IDC_SHEET_CANCEL);
        Events();
        return sent;
    };
    const std::string read = run(std::nullopt, true);
    ASSERT_EQ(read.substr(0, read.find('\n')), "S B8a 8Aa 4Da P");
    {
        SCOPED_TRACE("saturation unknown");
        EXPECT_EQ(run(kSaturation, true), read);
    }
    {
        SCOPED_TRACE("Y/G gain unknown");
        const std::string sent = run(kYGain, false);
        EXPECT_EQ(sent.substr(0, sent.find('\n')), "S B8a 8Aa 4Da P");
    }
}

// The chroma threshold's box shows the up-down's place as a level in dB and
// takes the place typed. With a register of the page the threshold does not
// touch unknown, the pair stays live, and a step and a typing send what they
// send on a page that read the chip; with the threshold's own register
// unknown the pair waits.
TEST_F(QMD8804PagesTest, TheThresholdPairWaitsOnlyForItsOwnRegister)
{
    constexpr BYTE kThresholdRegister = 0xC6;
    constexpr BYTE kOtherRegister = 0xC4;
    const auto run = [this](std::optional<BYTE> unknown, bool live) {
        chip->SetRegister(kThresholdRegister, 20);
        chip->SetRegister(kOtherRegister, 0x04);
        CMyPage& page = Open(CQMD8804Sheet::kChroma);
        if (unknown) {
            MakeUnknown(page, *unknown);
            EXPECT_EQ(Events(), "");
        }
        EXPECT_EQ(page.IsDlgItemEnabled(1059), live);
        EXPECT_EQ(page.IsDlgItemEnabled(1045), live);
        std::string sent;
        if (live) {
            page.StepUpDown(1059, 1);
            Apply();
            sent = Events() + "\n";
            page.TypeText(1045, "3");
            Apply();
            sent += Events();
        }
        EXPECT_TRUE(test.ui.ShownSoFar().empty());
        Sheet().ClickButton(IDC_SHEET_CANCEL);
        Events();
        return sent;
    };
    const std::string read = run(std::nullopt, true);
    ASSERT_NE(read.find("S B8a C6a"), std::string::npos);
    {
        SCOPED_TRACE("another register of the page unknown");
        EXPECT_EQ(run(kOtherRegister, true), read);
    }
    {
        SCOPED_TRACE("the threshold's register unknown");
        EXPECT_EQ(run(kThresholdRegister, false), "");
    }
}
