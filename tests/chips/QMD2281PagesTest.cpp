// The QMD2281 line on the plain decoder sheet and in its register-map
// window, on its models on the simulated module: what the pages show of
// the chip's registers and the bytes an apply sends.
#include "chips/QMD2281.h"
#include "chips/QMD2281A.h"
#include "chips/QMD2281AM1.h"
#include "chips/QMD2290.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecSheet.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd2281.h"
#include "sim/SimQmd2290.h"
#include "support/DecoderSheetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_2281_pages_test {

namespace {

constexpr BYTE kDev = 0xB8;

std::string W(BYTE sub, BYTE value)
{
    return Wr(kDev, sub, value);
}

// A register the page does not know, a control, and whether it stays live.
struct CUnknownCase {
    DWORD unknown;
    int control;
    bool live;
};

class QMD2281PagesTest : public DecoderChipSheetTest<CQMD2281> {
protected:
    template <typename Chip>
    void Build(DWORD chipNumber, const char* partName, const CSimDecoderPersonality& personality)
    {
        sheet = nullptr;
        device.reset();
        Fit(personality);
        // A state every page shows as it is: a comb-filter code of the list
        // and the shared pins as the pages write them.
        model->Poke(0x1A, 0x08);
        model->Poke(0x0F, 0x0A);
        model->Poke(0x03, 0x61);
        BuildChip<Chip>(chipNumber, partName);
    }
    // The line's chip by its configuration number: 7 the QMD2281, 8 the
    // QMD2281A, 9 the QMD2281AM1.
    void BuildLineChip(DWORD chipNumber)
    {
        if (chipNumber == 7)
            Build<CQMD2281>(7, "QMD2281PBS", Qmd2281Personality());
        else if (chipNumber == 8)
            Build<CQMD2281A>(8, "QMD2281APBS", Qmd2281APersonality());
        else
            Build<CQMD2281AM1>(9, "QMD2281AM1PBS", Qmd2281AM1Personality());
    }
    // A register the page does not know, one control: `open` builds the chip
    // and opens the page. On a page that read the chip the control's move and
    // an Apply send the reference; then, on a page whose shadow holds `reg`
    // turned by 0x5A and not known, finding what waits sends nothing, the
    // control is live exactly when `live`, the greyed note stands when
    // `noted`, and a live move sends the reference.
    void ExpectLiveOverUnknown(const std::function<CVidDecPage&()>& open, bool indirect, DWORD reg, int control,
                               bool live, bool noted)
    {
        const std::string what = (indirect ? "indirect " : "register ") + std::to_string(reg) + ", control "
                                 + std::to_string(control);
        CVidDecPage& read = open();
        Events();
        read.ClickItem(control);
        Apply();
        const std::string reference = Events();
        ASSERT_NE(reference, "") << what;
        Close();

        CVidDecPage& page = open();
        Events();
        CDataXfer* bank = indirect ? device->GetIndDataXfer() : device->GetDataXfer();
        bank->SetRegister(reg, static_cast<BYTE>(bank->GetRegister(reg) ^ 0x5A), CHWRegs::kSetQuiet);
        bank->SetRegisterKnown(reg, false);
        device->GetDataXfer()->MarkAllDirty();
        bank->MarkAllDirty();
        page.LoadAllPages();
        page.ShowShadow();
        EXPECT_EQ(Events(), "") << what;
        EXPECT_EQ(page.IsDlgItemEnabled(control), live) << what;
        EXPECT_TRUE(page.ShowsGreyedNote() || !noted) << what;
        if (live) {
            page.ClickItem(control);
            Apply();
            EXPECT_EQ(Events(), reference) << what;
        }
        Close();
    }
};

TEST_F(QMD2281PagesTest, EveryChipOpensNineTabsAndAnApplyOfNothingSendsNothing)
{
    for (int chip = 7; chip <= 9; ++chip) {
        SCOPED_TRACE(chip);
        BuildLineChip(chip);
        ASSERT_NO_FATAL_FAILURE(ExpectEveryPageAppliesNothing(9));
    }
}

TEST_F(QMD2281PagesTest, TheRegisterMapWindowListsTheMapAndReadAllReachesNothingElse)
{
    InstallRegMapWindows(nullptr);
    const struct {
        int chip;
        std::size_t count;
    } cases[] = {{7, 148}, {8, 149}, {9, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        BuildLineChip(c.chip);
        auto* window = dynamic_cast<CRegMapPropPage*>(device->GetRegMapPage());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->CreateModeless());
        const std::set<int> shown = ListedSubAddresses(*window);
        EXPECT_EQ(shown.size(), c.count);
        Events();
        window->ClickItem(IDC_READ_ALL);
        const std::string events = Events();
        const std::set<int> read = SubAddressesRead(events);
        EXPECT_EQ(read, shown);
        for (int undefined : {0x10, 0x21, 0x87, 0xB0, 0xC3, 0xC4, 0xC5, 0xCE, 0xFD})
            EXPECT_EQ(read.count(undefined), 0u) << undefined;
        window->DestroyWindow();
    }
    SetRegMapWindowFactory({});
}

TEST_F(QMD2281PagesTest, Qmd2281PagesShowAndWriteTheirControls)
{
    Build<CQMD2281>(7, "QMD2281PBS", Qmd2281Personality());
    CVidDecPage& mode = Open(0);
    EXPECT_EQ(mode.GetCount(1601), 6);
    EXPECT_FALSE(mode.IsDlgItemVisible(1729));
    EXPECT_FALSE(mode.IsDlgItemVisible(1651));
    EXPECT_EQ(mode.GetDlgItemText(2025), "Check all video standards to be EXCLUDED in auto-switch processing.");
    mode.ChooseItem(1601, 5); // NTSC 4.43 is the fifth standard
    Apply();
    EXPECT_EQ(Events(), W(0x28, 0x0A));
    Close();

    CVidDecPage& analog = Open(1);
    EXPECT_EQ(analog.GetCount(1033), 3);
    EXPECT_EQ(analog.GetDlgItemText(2029), "1");
    analog.ChooseItem(1033, 2); // S-Video: field 2
    Apply();
    EXPECT_EQ(Events(), W(0x00, 0x01));
    Close();

    CVidDecPage& chroma = Open(3);
    EXPECT_EQ(chroma.GetCount(1042), 14);
    EXPECT_EQ(chroma.GetCurSel(1042), 7); // 13 set, 15 = 1
    chroma.ChooseItem(1042, 4);            // fixed 4-line: 0, 1, 4
    Apply();
    EXPECT_EQ(Events(), Join({W(0x1A, 0x04), W(0x1B, 0x44)}));
    Close();

    // VBLANK start 0 is position 128; crop start 0 is position 512.
    CVidDecPage& sync = Open(5);
    EXPECT_EQ(sync.GetPos(1016), 128);
    EXPECT_EQ(sync.GetDlgItemText(1017), "0");
    EXPECT_EQ(sync.GetPos(1032), 512);
    EXPECT_EQ(sync.GetDlgItemText(1031), "0");
    sync.SetPos(1016, 0);   // -128: 0x80
    sync.SetPos(1032, 0);   // -512: 0x200, 0x11 = 0x80
    sync.ClickItem(1685);   // crop enable
    Apply();
    EXPECT_EQ(Events(), Join({W(0x11, 0x80), W(0x12, 0x04), W(0x18, 0x80)}));
    Close();

    CVidDecPage& output = Open(6);
    EXPECT_EQ(output.GetCurSel(1054), 1);
    EXPECT_EQ(output.GetCurSel(1020), 0);
    EXPECT_EQ(output.GetCurSel(1839), 1);
    EXPECT_FALSE(output.IsDlgItemEnabled(2098));
    output.ChooseItem(1020, 3); // HVLK: 458, 454, 456
    output.ChooseItem(1839, 2); // 457 = 0, 454 = 1, 455 = 0
    Apply();
    EXPECT_EQ(Events(), Join({W(0x03, 0x71), W(0x0F, 0x16)}));
    Close();

    // Copy protection on ROM 2 is two bits; the status page shows versions.
    model->SetSignal({.copyProtection = 6});
    CVidDecPage& macrovision = Open(7);
    EXPECT_EQ(macrovision.GetDlgItemText(1025), "AGC Process and Colorstripe Process Type 2 present");
    Close();
    CVidDecPage& status = Open(8);
    EXPECT_EQ(status.GetDlgItemText(1703), "02");
    EXPECT_EQ(status.GetDlgItemText(1704), "10");
    EXPECT_EQ(status.GetDlgItemText(1709), "2281");
    EXPECT_FALSE(status.IsDlgItemVisible(1711));
    Close();

    CVidDecPage& agc = Open(2);
    EXPECT_EQ(agc.GetDlgItemText(2340), "1.000 / 1.000");
    Close();
}

TEST_F(QMD2281PagesTest, Qmd2281AAddsSecamTheCombToggleAndGatesTheBt656Revision)
{
    Build<CQMD2281A>(8, "QMD2281APBS", Qmd2281APersonality());
    CVidDecPage& mode = Open(0);
    EXPECT_EQ(mode.GetCount(1601), 7);
    EXPECT_TRUE(mode.IsDlgItemVisible(1729));
    mode.ChooseItem(1601, 6); // SECAM
    Apply();
    EXPECT_EQ(Events(), W(0x28, 0x0C));
    Close();

    CVidDecPage& chroma = Open(3);
    EXPECT_FALSE(chroma.IsDlgItemVisible(1042));
    EXPECT_TRUE(chroma.IsDlgItemVisible(1987));
    EXPECT_EQ(chroma.GetDlgItemText(1987), "Disabled");
    chroma.ClickItem(1987); // AUTO: field 14 set
    EXPECT_EQ(Events(), W(0x1A, 0x0C));
    Close();

    // ROM 3 with RAM 0xA5 always writes 0; from 0xA6 the radio.
    for (const int ram : {0xA5, 0xA6}) {
        SCOPED_TRACE(ram);
        model->SetSignal({.romVersion = 3, .ramVersion = ram});
        CVidDecPage& output = Open(6);
        EXPECT_TRUE(output.IsDlgItemEnabled(2096));
        output.ClickItem(2096); // ITU-R BT.656-3
        Apply();
        EXPECT_EQ(Events(), ram == 0xA5 ? "" : W(0x30, 0x01));
        Close();
        model->Poke(0x30, 0x00);
    }

    // The pulse-detect list and copy protection by versions.
    model->SetSignal({.copyProtection = 5, .romVersion = 2, .ramVersion = 0xB0});
    CVidDecPage& macrovision = Open(7);
    EXPECT_EQ(macrovision.GetDlgItemText(1025), "AGC Process and Colorstripe Process Type 2 present");
    macrovision.ChooseItem(2078, 2);
    Apply();
    EXPECT_EQ(Events(), W(0x08, 0x03));
    Close();
    EXPECT_EQ(Open(7).GetCurSel(2078), 2);
    Close();
}

// A typed gain the 8-bit register cannot hold is refused by the box's name
// and range, and nothing is sent.
TEST_F(QMD2281PagesTest, Qmd2281ARefusesAGainTheRegisterCannotHold)
{
    Build<CQMD2281A>(8, "QMD2281APBS", Qmd2281APersonality());
    const struct {
        int box;
        const char* name;
    } gains[] = {{2084, "Cb Gain"}, {1026, "Cr Gain"}};
    for (const auto& gain : gains) {
        SCOPED_TRACE(gain.name);
        CVidDecPage& agc = Open(2);
        for (const char* typed : {"99999", "256", "-1"}) {
            agc.TypeText(gain.box, typed);
            test.ui.AnswerMessage();
            Apply();
            EXPECT_EQ(test.ui.TextsSoFar().back(),
                      std::string(gain.name) + ": Please enter an integer between 0 and 255.");
            EXPECT_EQ(Events(), "");
        }
        // One in range passes without a word.
        const std::size_t told = test.ui.TextsSoFar().size();
        agc.TypeText(gain.box, "80");
        Apply();
        EXPECT_EQ(test.ui.TextsSoFar().size(), told);
        Close();
    }
}

TEST_F(QMD2281PagesTest, Qmd2281AM1ShowsVdpControlsByVersionAndChoosesTheRevisionFreely)
{
    Build<CQMD2281AM1>(9, "QMD2281AM1PBS", Qmd2281AM1Personality());
    CVidDecPage& agc = Open(2);
    EXPECT_FALSE(agc.IsDlgItemVisible(2094));
    Close();
    model->SetSignal({.ramVersion = 0xA1, .testVersion = 1});
    CVidDecPage& agc2 = Open(2);
    EXPECT_TRUE(agc2.IsDlgItemVisible(2094));
    EXPECT_EQ(agc2.GetPos(2094), 0xA6);
    EXPECT_EQ(agc2.GetDlgItemText(2101), "23");
    agc2.ClickItem(2097); // offset default 23: unchanged
    agc2.ClickItem(2095); // gain default 166: unchanged
    EXPECT_EQ(Events(), "");
    Close();

    model->SetSignal({.copyProtection = 4});
    CVidDecPage& macrovision = Open(7);
    EXPECT_EQ(macrovision.GetDlgItemText(1025), "Reserved");
    Close();
    CVidDecPage& status = Open(8);
    EXPECT_EQ(status.GetDlgItemText(1713), "01");
    Close();
    CVidDecPage& output = Open(6);
    output.ClickItem(2096);
    Apply();
    EXPECT_EQ(Events(), W(0x30, 0x01));
    Close();
    EXPECT_EQ(Open(6).Value(2098), 1);
    Close();
}

// A choice writes the code of the entry chosen, and only the fields that
// code sets: the comb-filter list writes all three of its fields, while
// the shared-pin fields no chosen entry sets keep the chip's bits.
TEST_F(QMD2281PagesTest, AListChoiceWritesItsEntrysCodeAndNoOtherPinField)
{
    const struct {
        const char* what;
        DWORD chip;
        std::vector<std::pair<BYTE, BYTE>> held;
        int page;
        int list;
        int shown; // the entry the list shows the chip's code as
        int entry;
        std::string sent;
    } cases[] = {
        // 13, 14 and 15 all set show entry 7; entry 8 is 1, 0, 5.
        {"comb list over a code with field 14 set", 7, {{0x1A, 0x0C}, {0x1B, 0x14}}, 3, 1042, 7, 8,
         Join({W(0x1A, 0x08), W(0x1B, 0x54)})},
        // Pin 24 HVLK, pin 23 GLCO with 455 set: VSYNC clears 458 alone.
        {"pin 24 to VSYNC", 8, {{0x0F, 0x5F}, {0x03, 0x71}}, 6, 1020, 3, 0, W(0x0F, 0x5B)},
        {"pin 24 to VSYNC on the QMD2281AM1", 9, {{0x0F, 0x5F}, {0x03, 0x71}}, 6, 1020, 3, 0, W(0x0F, 0x5B)},
        // Pin 24 and pin 23 HVLK: GLCO sets 457 and keeps 455.
        {"pin 23 to GLCO", 8, {{0x0F, 0x57}, {0x03, 0x71}}, 6, 1839, 3, 1, W(0x0F, 0x5F)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildLineChip(c.chip);
        for (const auto& [sub, value] : c.held)
            model->Poke(sub, value);
        CVidDecPage& page = Open(c.page);
        EXPECT_EQ(page.GetCurSel(c.list), c.shown);
        page.ChooseItem(c.list, c.entry);
        Apply();
        EXPECT_EQ(Events(), c.sent);
        Close();
    }
}

} // namespace

namespace {

// Without a detection list the F and V signalling list still offers its
// schemes, shows the chip's and writes the one chosen.
TEST_F(QMD2281PagesTest, TheFAndVSignallingListOffersItsSchemesWithoutADetectionList)
{
    Build<CQMD2281A>(8, "QMD2281APBS", Qmd2281APersonality());
    model->Poke(0x15, 0x10); // scheme 1 in bits 5:4
    CVidDecPage& output = Open(6);
    EXPECT_TRUE(output.IsDlgItemVisible(1003));
    EXPECT_FALSE(output.IsDlgItemVisible(1002));
    ASSERT_EQ(output.GetCount(1003), 3);
    EXPECT_EQ(output.GetItemText(1003, 0), "Reserved");
    EXPECT_EQ(output.GetItemText(1003, 2), "F=Pulse, V=0");
    EXPECT_EQ(output.GetCurSel(1003), 1);
    output.ChooseItem(1003, 2);
    Apply();
    EXPECT_EQ(Events(), W(0x15, 0x20));
}


TEST_F(QMD2281PagesTest, RtcOneIsAMoveWhenTheChipHoldsACodeNoButtonStandsFor)
{
    // 0x15 bits 0-2: 0 BV GLCO, 1 RTC 0, 5 RTC 1; 6 is none of them.
    for (int chip = 7; chip <= 9; ++chip) {
        SCOPED_TRACE(chip);
        BuildLineChip(chip);
        model->Poke(0x15, 0x06);
        CVidDecPage& sync = Open(5);
        Events();
        for (int id : {1675, 1679, 1688})
            EXPECT_EQ(sync.IsDlgButtonChecked(id), 0) << id;
        Apply();
        EXPECT_EQ(Events(), "");
        sync.ClickItem(1688);
        Apply();
        EXPECT_EQ(Events(), W(0x15, 0x05));
        Close();
    }
}

// The interrupt-enable toggle reads and writes its register itself, then
// applies the page, whose write of 0x03 keeps bits of 0x03 and 0x0F: it
// waits for either. Clear acknowledges on the bus and applies nothing: it
// stays live, as the toggle does for a register no apply touches. Finding
// that sends nothing; live, a move sends what it sends on a page that read
// the chip.
TEST_F(QMD2281PagesTest, TheInterruptToggleWaitsForTheBytesItsApplyKeeps)
{
    constexpr int kMacrovisionPage = 7;
    constexpr int kToggle = 1713;
    constexpr int kClear = 1714;
    const CUnknownCase cases[] = {{0x03, kToggle, false}, {0x0F, kToggle, false}, {0x28, kToggle, true}, {0x03, kClear, true}};
    const auto open = [this]() -> CVidDecPage& {
        Build<CQMD2281>(7, "QMD2281PBS", Qmd2281Personality());
        return Open(kMacrovisionPage);
    };
    for (const CUnknownCase& c : cases)
        ExpectLiveOverUnknown(open, false, c.unknown, c.control, c.live, !c.live);
}

// The colour sub-carrier reset reads the chroma control register (0x1A)
// from the chip, sets its bit, waits and puts the byte back. Whichever
// other register is not known, the chroma page's own included, the button
// stays live on the line's chips and sends what it sends on a page that
// read the chip; with 0x1A unknown (a read the chip refused) it waits.
TEST_F(QMD2281PagesTest, TheSubCarrierResetWaitsOnlyForTheRegisterItPulses)
{
    constexpr int kSubCarrierReset = 1384;
    const CUnknownCase cases[] = {{0x02, kSubCarrierReset, true}, {0x06, kSubCarrierReset, true},
                                  {0x0A, kSubCarrierReset, true}, {0x0B, kSubCarrierReset, true},
                                  {0x1B, kSubCarrierReset, true}, {0x1A, kSubCarrierReset, false}};
    for (const DWORD chip : {7u, 8u}) {
        const auto openChroma = [this, chip]() -> CVidDecPage& {
            BuildLineChip(chip);
            return Open(3);
        };
        SCOPED_TRACE("chip " + std::to_string(chip));
        for (const CUnknownCase& c : cases)
            ExpectLiveOverUnknown(openChroma, false, c.unknown, c.control, c.live, false);
    }
}

// A Default on the chroma page sets its register whole (saturation 0x0A to
// 128, hue 0x0B to 0), and an apply writes only what the move changes: with
// that register unknown the Default waits, also when the shadow's stale
// byte is the default itself; with the other one unknown it stays live and
// sends what it sends on a page that read the chip.
TEST_F(QMD2281PagesTest, AChromaDefaultWaitsForTheRegisterItSets)
{
    constexpr DWORD kSaturation = 0x0A;
    constexpr DWORD kHue = 0x0B;
    constexpr int kSaturationDefault = 1395;
    constexpr int kHueDefault = 1386;
    struct CDefaultCase {
        CUnknownCase unknown;
        // The chip's byte at the unknown register (the shadow holds it
        // turned by 0x5A).
        BYTE chipHolds;
    };
    const CDefaultCase cases[] = {
        {{kSaturation, kSaturationDefault, false}, 0x40},
        {{kSaturation, kSaturationDefault, false}, 0x80 ^ 0x5A},
        {{kHue, kHueDefault, false}, 0x20},
        {{kHue, kHueDefault, false}, 0x5A},
        {{kHue, kSaturationDefault, true}, 0x20},
        {{kSaturation, kHueDefault, true}, 0x40},
    };
    for (const CDefaultCase& c : cases) {
        const auto openChroma = [this, &c]() -> CVidDecPage& {
            Build<CQMD2281>(7, "QMD2281PBS", Qmd2281Personality());
            model->Poke(static_cast<BYTE>(kSaturation), 0x40);
            model->Poke(static_cast<BYTE>(kHue), 0x20);
            model->Poke(static_cast<BYTE>(c.unknown.unknown), c.chipHolds);
            return Open(3);
        };
        SCOPED_TRACE("chip holds " + std::to_string(c.chipHolds));
        ExpectLiveOverUnknown(openChroma, false, c.unknown.unknown, c.unknown.control, c.unknown.live, true);
    }
}

// The QMD2290's Scaler buttons set every frame list at once: the sixteen
// two-bit fields of indirect 0x045-0x048. With 0x045 unknown and holding
// 0x5A in the shadow, two of its four frames already show the entry a
// button sets, so an apply would keep the chip's bits for them: the
// button's bytes follow the unknown byte, and it waits. With the frame
// loop count (0x049) unknown instead the buttons stay live and send what
// they send on a page that read the chip.
TEST_F(QMD2281PagesTest, AScalerButtonWaitsWhenItsFramesWouldKeepAnUnknownByte)
{
    constexpr DWORD kFramesLow = 0x045;
    constexpr DWORD kLoopCount = 0x049;
    const CUnknownCase cases[] = {
        {kFramesLow, 2525, false}, {kFramesLow, 2526, false}, {kLoopCount, 2525, true}, {kLoopCount, 2526, true}};
    const auto openScaler = [this]() -> CVidDecPage& {
        Build<CQMD2290>(10, CQMD2290::kPartName, Qmd2290Personality());
        for (int index = 0; index < static_cast<int>(sheet->GetPageCount()); ++index)
            if (sheet->GetPageByIndex(static_cast<DWORD>(index))->GetCaption() == "Scaler")
                return Open(index);
        ADD_FAILURE() << "no Scaler page";
        return Open(0);
    };
    for (const CUnknownCase& c : cases)
        ExpectLiveOverUnknown(openScaler, true, c.unknown, c.control, c.live, true);
}
} // namespace

} // namespace qmd_2281_pages_test
