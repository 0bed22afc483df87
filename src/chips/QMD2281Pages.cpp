// The QMD2281's side of the plain decoder sheet: the standard, input,
// comb-filter, clamp and AGC lists, the AVID crop and VBLANK up-downs, the
// shared pins of the Output Control page, and the version and copy-
// protection texts. The apply runs after every page has stored its own
// fields, so what it writes wins; a list with no selection leaves its
// fields as they are.
#include "chips/QMD2281.h"

#include "chips/OlderDecoderTables.h"
#include "common/NumberText.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"

#include <initializer_list>
#include <optional>

namespace {

// The position in this list is the code of field 65: UpdatePageFromRegs selects the entry straight
// from the field, and the apply stores the position after ClampStdIndex. Reordering the entries
// would change which standard is programmed.
const char* const kQMD2281Standards[] = {"Multi-Standard Mode", "(M)NTSC", "(B,D,G,H,I)PAL", "(M)PAL", "(Nc)PAL",
                                         "NTSC 4.43"};
const char* const kInputs[] = {"Composite Video 1", "Composite Video 2", "S-Video"};
// "Reserved" holds position 2 here and in the AGC list below, so that the frozen entry stays at
// position 3.
const char* const kClamps[] = {"Disabled", "Auto Clamping Enabled", "Reserved", "Clamping Level Frozen"};
const char* const kAgcModes[] = {"AGC Disabled", "AGC Enabled", "Reserved", "AGC Frozen"};
// The position isn't the register code here: entry 0 is stored in field 26 as 0 and entry 1 as 7.
const char* const kOutputFormats[] = {"8-bit 4:2:2 YCbCr with discrete syncs",
                                      "8-bit 4:2:2 YCbCr w/ITU-R BT.656 embedded sync"};
const char* const kGpcl[] = {"Gen. Purpose Ctrl Logic (GPCL)"};
// Each position is a case of the pin 24 switch in UpdateRegsFromPage and a result of the matching
// test in UpdatePageFromRegs, so all three must change together.
const char* const kPin24[] = {"Vertical Sync (VSYNC)", "PAL Line Indicator (PALI)", "Horiz Lock Indicator (HLK)",
                              "Horiz or Vert Lock (HVLK)"};
const char* const kOutputModes[] = {"Normal operation", "Decimation filter output, 1X rate",
                                    "ADC output (digitized composite), 2X rate", "Reserved"};

// Controls.
constexpr int kStandardList = 1601;
constexpr int kSamplingRadio = 1651;
constexpr int kInputList = 1033;
constexpr int kGpclSwitch = 2027;
constexpr int kGpclState = 2029;
constexpr int kGainText = 2340;
constexpr int kCombList = 1042;
constexpr int kLumaFilter = 1672;
// Control numbers are unique only within a page. 1054 is this control on page 4 and the output
// format list on page 6, and 1033 and 1034 likewise recur on several pages, so a number means
// something only together with its page.
constexpr int kRawHeaders = 1054;
constexpr int kGlcoRadio = 1675;
constexpr int kCropEnable = 1685;
constexpr int kOutputFormat = 1054;
constexpr int kClockList = 1012;
constexpr int kPin24List = 1020;
constexpr int kPin23List = 1839;
constexpr int kChangeStatus = 1026;
constexpr int kInterruptEnable = CVidDecMacrovisionPage::kInterruptEnable;

// Up-downs with their edits, the field each stands for and the middle of
// its range (the field holds two's complement around it).
struct CCentredSpin {
    // The register field, holding the signed value in as many bits as the range has: eight around
    // 128, ten around 512.
    DWORD field;
    int spin;
    // Shows the signed value, which is the spin position less the middle; only the spin is read
    // back on an apply.
    int edit;
    int middle;
};
// The middles must stay half of the ranges that InitPropPage gives these spins on page 5, 0 to 255
// and 0 to 1023; otherwise the conversions below would yield codes outside the field.
constexpr CCentredSpin kCentredSpins[] = {
    {37, 1016, 1017, 128}, {38, 1018, 1019, 128}, {77, 1032, 1031, 512}, {78, 1034, 1033, 512}};

// Turns a spin position into the field's two's complement code by swapping the halves of the
// range. With middle 512, position 515 gives 3, position 511 gives 1023 (-1 in ten bits) and
// position 0 gives 512 (-512).
int FromPosition(int position, int middle)
{
    return position >= middle ? position - middle : position + middle;
}

// The inverse of FromPosition: with middle 512, code 3 gives position 515 and code 1023 gives 511.
// The value must lie below twice the middle, or the position leaves the spin's range.
int ToPosition(DWORD value, int middle)
{
    const int v = static_cast<int>(value);
    return v < middle ? v + middle : v - middle;
}

// Without a view there is no dialog to ask, and the answer is false, which keeps the sampling
// controls hidden.
bool ExtendedMode()
{
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr && view->GetConfigDlg().IsExtendedMode();
}

} // namespace

// Fits the shared page templates to this chip by filling lists, setting captions and showing or
// hiding controls; it reads no register. Derived chips can call it first and then undo parts of
// it, as CQMD2290 does on pages 1 and 6.
void CQMD2281::InitPropPage(DWORD pageIndex)
{
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    switch (pageIndex) {
    case 0:
        page->FillList(kStandardList, kQMD2281Standards);
        page->ShowControl(0, 1729);
        // 1651 is the sampling radio. Hiding it doesn't take it out of the exchange: both update
        // methods still use its value for field 66.
        if (!ExtendedMode())
            page->ShowControls({1651, 1652, 2053}, 0);
        page->SetControlText("Check all video standards to be EXCLUDED in auto-switch processing.", 2025);
        break;
    case 1:
        page->FillList(kInputList, kInputs);
        page->ShowControls({1384, 2027, 2029, 2028, 2030});
        page->ShowControls({2031, 1984, 1986, 1727, 1728}, 0);
        break;
    case 2:
        page->ShowControls({1038, 1760}, 0);
        page->SetControlText("Auto Clamping", 1764);
        page->FillList(1034, kClamps);
        page->FillList(1022, kAgcModes);
        page->ShowControls({2082, 1011}, 0);
        page->SetControlText("Coarse/Fine Gain", 2046);
        break;
    case 3: {
        // The texts come from a table shared through older_decoder, and the count is taken from
        // that table, so the list follows its length. SetCombFields and GetCombIndex translate
        // between its positions and the fields.
        const auto texts = older_decoder::Comb14Texts();
        page->FillComboBox(kCombList, texts.data(), static_cast<int>(texts.size()), 0);
        break;
    }
    case 4: page->ShowControl(1, kRawHeaders); break;
    case 5:
        page->ShowControls({1745, 1675, 1679, 1031, 1032, 1746, 1033, 1034, 1747, 1685, 1748});
        page->ShowControls({1677, 1678, 1763, 2054, 1001}, 0);
        // The AVID crop spins cover ten bits and the VBLANK spins eight, matching the middles 512
        // and 128 in kCentredSpins.
        page->SetSpinRange(1032, 0, 1023, 1031, 4);
        page->SetSpinRange(1034, 0, 1023, 1033, 4);
        page->SetSpinRange(1016, 0, 255, 1017, 4);
        page->SetSpinRange(1018, 0, 255, 1019, 4);
        break;
    case 6:
        page->FillList(kOutputFormat, kOutputFormats);
        page->FillList(CVidDecOutputControlPage::kGpclList, kGpcl);
        page->SetControlText("INTREQ/GPCL/VBLK (Pin 27)", 1761);
        page->FillList(kPin24List, kPin24);
        page->SetControlText("VSYNC/PALI (Pin 24)", 1021);
        page->ShowControls({1012, 1024, 1839, 1023});
        page->FillList(1007, kOutputModes);
        page->SetControlText("Enable HSYN,PALI/VSYN,AVID and FID/GLCO Outputs", 1014);
        page->ShowControls({2096, 2098, 2097});
        // Shown but greyed out on this chip; CQMD2290 enables the same three after calling this
        // method.
        for (int id : {2096, 2098, 2097})
            page->EnableControl(false, id);
        break;
    case 7: page->ShowControls({1026, 1714, 1713, 2067}); break;
    case 8:
        page->ShowControls({1711, 1710}, 0);
        page->SetControlText("Device ID", 1707);
        page->SetControlText("ROM Major\nVersion", 1706);
        page->SetControlText("ROM Minor\nVersion", 1705);
        page->ShowControls({1703, 1706, 1704, 1705});
        break;
    default: break;
    }
}

// Moves the page values into the transfer's fields, page by page. A page that is absent or isn't a
// CVidDecPage comes back null from the cast, and its group of fields is then left alone.
void CQMD2281::UpdateRegsFromPage(CDataXfer* xfer)
{
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    // A negative value means that nothing is selected, and the field then keeps its content.
    // Casting it to DWORD would instead store a huge number.
    auto setChosen = [xfer](DWORD field, int value) {
        if (value >= 0)
            xfer->SetField(field, static_cast<DWORD>(value));
    };
    if (CVidDecPage* mode = page(0)) {
        const int standard = ClampStdIndex(mode->Value(kStandardList));
        setChosen(65, standard);
        setChosen(66, mode->Value(kSamplingRadio));
    }
    if (CVidDecPage* chroma = page(3))
        SetCombFields(chroma->Value(kCombList), xfer);
    if (CVidDecPage* luma = page(4)) {
        setChosen(19, luma->Value(kLumaFilter));
        xfer->SetField(461, luma->Value(kRawHeaders) != 0 ? 1 : 0);
    }
    if (CVidDecPage* sync = page(5)) {
        // With no button chosen (the chip holds a code none stands for) the
        // field keeps that code, so that choosing RTC 1 is a move too.
        const int glco = sync->Value(kGlcoRadio);
        // The third button stands for code 5, not 2. UpdatePageFromRegs holds the reverse mapping,
        // and the two must agree.
        setChosen(76, glco == 0 ? 0 : glco == 1 ? 1 : glco == 2 ? 5 : -1);
        xfer->SetField(79, sync->Value(kCropEnable) != 0 ? 1 : 0);
        // Reads the spin's position, not the edit's signed text, and converts it back to two's
        // complement.
        for (const CCentredSpin& spin : kCentredSpins)
            xfer->SetField(spin.field, static_cast<DWORD>(FromPosition(sync->Value(spin.spin), spin.middle)));
    }
    // Stays -1 when the GPCL switch is off, when page 1 is absent or when the chip is a QMD2290;
    // GpclLevelForInput below receives it in each of these cases.
    int input = -1;
    if (CVidDecPage* analog = page(1)) {
        SetInputFields(analog->Value(kInputList), xfer);
        // The QMD2290 inherits this method but hides the switch control, so its value must not
        // count there.
        if (GetDeviceClassName() != "CQMD2290" && analog->Value(kGpclSwitch) != 0)
            input = CVidDecPage::FirstDecoderInput(); // for the GPCL analog switch
    }
    if (CVidDecPage* output = page(6)) {
        {
            // The Output Control page's own fields.
            const CStoringPageScope own(*xfer, CVidDecOutputControlPage::kPageIndex);
            const int format = output->Value(kOutputFormat);
            if (format >= 0)
                xfer->SetField(26, format != 0 ? 7 : 0);
            // Fields 454 to 458 from the pin 24 and pin 23 lists; the pin 23
            // list has the last word on 454. A field neither list's entry
            // sets keeps what the chip holds.
            std::optional<DWORD> pins[5]; // 454 .. 458
            auto set = [&pins](DWORD field, DWORD value) { pins[field - 454] = value; };
            // Field 458 separates VSYNC from the rest, 454 then separates PALI from the two lock
            // outputs, and 456 chooses between those. Each case sets just the fields its choice
            // depends on.
            switch (output->Value(kPin24List)) {
            case 0: set(458, 0); break;
            case 1: set(458, 1), set(454, 0); break;
            case 2: set(458, 1), set(454, 1), set(456, 0); break;
            case 3: set(458, 1), set(454, 1), set(456, 1); break;
            default: break;
            }
            // Entry 1 needs only field 457 and leaves 454 as the pin 24 list set it; the others
            // overwrite 454. For example, HLK on pin 24 (454 = 1) with entry 0 here ends with 454
            // = 0, and the next refresh shows pin 24 as PALI.
            switch (output->Value(kPin23List)) {
            case 1: set(457, 1); break;
            case 0: set(457, 0), set(454, 0); break;
            case 2: set(457, 0), set(454, 1), set(455, 0); break;
            case 3: set(457, 0), set(454, 1), set(455, 1); break;
            default: break;
            }
            for (DWORD field : {458u, 454u, 455u, 456u, 457u})
                if (pins[field - 454])
                    xfer->SetField(field, *pins[field - 454]);
            xfer->SetField(460, output->Value(kClockList) > 0 ? 1 : 0);
            xfer->SetField(468, output->Value(CVidDecOutputControlPage::kBlackOutput) != 0 ? 1 : 0);
        }
        xfer->SetField(459, 1);
        xfer->SetField(451, 0);
        xfer->SetField(453, 1);
        xfer->SetField(452, GpclLevelForInput(input));
        xfer->SetField(459, 1);
        xfer->SetField(451, 0);
        // The GPCL set-up holds whatever the user moved; it drives the
        // board's analog switch and goes with the sheet's first write.
        for (DWORD field : {459u, 451u, 453u, 452u})
            xfer->ForceField(field);
    }
    if (CVidDecPage* macrovision = page(7))
        xfer->SetField(433, macrovision->Value(kInterruptEnable) != 0 ? 1 : 0);
}

// The reverse of UpdateRegsFromPage: fills the page values from the transfer's fields. Codes that
// the apply translates are translated back here, so a refresh followed by an apply without changes
// must give the same codes.
void CQMD2281::UpdatePageFromRegs(CDataXfer* xfer)
{
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto field = [xfer](DWORD number) { return xfer->GetField(number); };
    if (CVidDecPage* mode = page(0)) {
        mode->Value(kStandardList) = static_cast<int>(field(65));
        mode->Value(kSamplingRadio) = static_cast<int>(field(66));
    }
    if (CVidDecPage* chroma = page(3))
        chroma->Value(kCombList) = GetCombIndex(xfer);
    if (CVidDecPage* luma = page(4)) {
        luma->Value(kLumaFilter) = static_cast<int>(field(19));
        luma->Value(kRawHeaders) = static_cast<int>(field(461));
    }
    if (CVidDecPage* analog = page(1)) {
        analog->Value(kInputList) = StdCodeToIndex(xfer);
        // The level is shown only while fields 459, 451 and 453 hold 1, 0 and non-zero, the set-up
        // that the apply itself writes; with any other set-up the text is "?".
        analog->Text(kGpclState) = field(459) == 1 && field(451) == 0 && field(453) != 0
                                       ? FormatNumber("%d", static_cast<int>(field(452)))
                                       : "?";
    }
    if (CVidDecPage* agc = page(2)) {
        CDataXfer* indirect = GetIndDataXfer();
        // Field 84 lives in the indirect database, not in xfer. Without an indirect transfer the
        // step is 0, and the fine gain reads 1.000.
        const double step = indirect != nullptr ? indirect->GetField(84) : 0.0;
        // Coarse gain, then fine gain. With field 401 = 5, field 400 = 8 and a step of 16, this
        // gives 1 + 0.2 * 5 = 2.000 and 1 + 0.25 * 0.5 * 0.25 = 1.031.
        agc->Text(kGainText) = FormatNumber("%5.3lf / %5.3lf", 1.0 + 0.2 * field(401),
                                          1.0 + 0.25 * (field(400) / 16.0) * (step / 64.0));
    }
    if (CVidDecPage* sync = page(5)) {
        const DWORD glco = field(76);
        // A code other than 0, 1 or 5 selects no button, and the apply then keeps that code in the
        // chip.
        sync->Value(kGlcoRadio) = glco == 0 ? 0 : glco == 1 ? 1 : glco == 5 ? 2 : -1;
        sync->Value(kCropEnable) = field(79) != 0 ? 1 : 0;
        for (const CCentredSpin& spin : kCentredSpins) {
            // Spin and edit are set together from one code: field 77 = 1020 gives position 508 and
            // the edit text -4.
            const int position = ToPosition(field(spin.field), spin.middle);
            sync->Value(spin.spin) = position;
            sync->Value(spin.edit) = position - spin.middle;
        }
    }
    if (CVidDecPage* status = page(8)) {
        status->Text(1703) = FormatNumber("%2.2X", static_cast<unsigned>(field(426)));
        status->Text(1704) = FormatNumber("%2.2X", static_cast<unsigned>(field(80)));
        // Field 64 is 16 bits wide, put together from sub-addresses 0x80 (high byte) and 0x81,
        // hence four hex digits.
        status->Text(1709) = FormatNumber("%4.4lX", static_cast<unsigned long>(field(64)));
    }
    if (CVidDecPage* output = page(6)) {
        const DWORD format = field(26);
        // Any code but 0 and 7 leaves the list without a selection, so that an apply doesn't
        // replace it.
        output->Value(kOutputFormat) = format == 0 ? 0 : format == 7 ? 1 : -1;
        output->Value(CVidDecOutputControlPage::kGpclList) = 0;
        output->Value(kClockList) = field(460) != 0 ? 1 : 0;
        // Tests the fields in the order in which the apply's switch branches: 456 counts only when
        // 458 and 454 are both set.
        output->Value(kPin24List) = field(458) == 0 ? 0 : field(454) == 0 ? 1 : field(456) == 0 ? 2 : 3;
        // Field 457 is tested first because with it set neither 454 nor 455 matters to pin 23.
        output->Value(kPin23List) = field(457) == 1 ? 1 : field(454) == 0 ? 0 : field(455) == 0 ? 2 : 3;
        output->Value(CVidDecOutputControlPage::kBt656Radio) = 1;
    }
    if (CVidDecPage* macrovision = page(7)) {
        // Compares the exact class name, so a derived chip with a name of its own gets no
        // detection text from here. ROM versions below 3 are read with the two-bit text, later
        // ones with the other.
        if (GetDeviceClassName() == kClassName)
            macrovision->Text(CVidDecMacrovisionPage::kDetection) =
                field(426) < 3 ? CopyProtectionTwoBitText(field(46)) : CopyProtectionAgcLowText(field(46));
        macrovision->Text(kChangeStatus) = CVidDecMacrovisionPage::GetStatusText(kChangeStatus, field(432));
        macrovision->Value(kInterruptEnable) = field(433) != 0 ? 1 : 0;
    }
}
