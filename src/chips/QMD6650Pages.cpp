// The QMD6650's side of the decoder pages, after the QMD6637's: the inputs
// of its two boards and the standard lists they call for, its SCART delays
// (the SCART delay in half steps), blue screen, embedded sync offsets,
// auto-switch of progressive inputs, weak-signal thresholds, luma delay,
// and the controls its ROM version opens.
#include "chips/QMD6650.h"

#include "common/NumberText.h"
#include "common/Util.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecScartPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "i2c/DryRunScope.h"
#include "regedit/MySheet.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"

#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

using qmd6650::InputKind;

// These lists work by position, and "Logic Input" is third for one terminal but fourth for the
// other. A position taken from one list means something else in the other.
const char* const kGpioFss[] = {"Logic 0", "Logic 1", "Logic Input"};
const char* const kGpioFso[] = {"Logic 0", "Logic 1", "FSO Input", "Logic Input"};
// The order is tied to kFormatCodes below: entry 2 stands for code 3 and entry 3 for code 4,
// because code 2 has no entry. Change both arrays together.
const char* const kOutputFormats[] = {"10-bit 4:2:2, 2X pixel rate, embedded syncs (ITU-R BT.656)",
                                      "20-bit 4:2:2, 1X pixel rate, discrete syncs",
                                      "10-bit 4:2:2, 2X pixel rate, discrete syncs",
                                      "20-bit 4:2:2, 1X pixel rate, embedded syncs"};
// Output formats by list entry.
constexpr DWORD kFormatCodes[] = {0, 1, 3, 4};

// These are field numbers, not register addresses: field 65, for instance, is the low four bits of
// register 0x02. Fields 106, 82 and 83 are reached through GetIndDataXfer, so the same number on
// the direct transfer is not this field.
constexpr DWORD kFieldStandard = 65;
constexpr DWORD kFieldDetected = 62;
constexpr DWORD kFieldDetectedIndirect = 106;
constexpr DWORD kFieldOutputFormat = 26;
// Three bits of register 0x06 that hold a signed delay: 0 to 3 as they are, and 5 to 7 for -3 to
// -1.
constexpr DWORD kFieldLumaDelay = 20;
constexpr DWORD kFieldColorKilled = 541;
constexpr DWORD kFieldProgressive = 540;
constexpr DWORD kFieldIntChanged = 82;
constexpr DWORD kFieldIntEnable = 83;
constexpr DWORD kFieldChromaBit4 = 510;
// Its low three bits are put back as the format when the list has no selection.
constexpr BYTE kOutputFormatReg = 0x33;

// A control id has meaning only within its page: 1026 is the color killer text on page 8 and the
// Macrovision status on page 7, and text 1024 is filled on both page 0 and page 8.
constexpr int kStandardList = 1601;
constexpr int kDetectedText = 1024;
constexpr int kAccess = 2550;
constexpr int kInputList = 1033;
constexpr int kOutputFormatList = 1054;
constexpr int kColorKillerBox = 1026;
constexpr int kProgressiveBox = 1025;
constexpr int kMacrovisionStatus = 1026;
// This spin counts in steps of two delay units while its edit shows the full value, so the two
// controls differ and cannot be copied to each other.
constexpr int kScartDelaySpin = 1841;
constexpr int kScartDelayEdit = 1840;

// Mode Selection: PAL 60 and the four line standards in auto-switch.
constexpr CFieldControl kAutoSwitchBoxes[] = {{351, 1730}, {527, 1731}, {529, 1733}, {528, 1732}, {530, 1734}};
// Output Control: the blue-screen values.
constexpr CFieldControl kBlueScreen[] = {{486, 2188}, {487, 1767}, {488, 1768}};
// Output Control: adapt to detected lines, VPLL time constant.
constexpr CFieldControl kAdaptToggles[] = {{526, 2182}, {525, 2324}};
// Synchronization: weak-signal high and low thresholds (edit, up-down).
struct CFieldSpin {
    DWORD field;
    int edit;
    int spin;
};
// Each row ties one 8-bit field to its edit and up-down. Field 536 is register 0x95, the high
// threshold, and 535 is 0x96, the low one.
constexpr CFieldSpin kWeakSignal[] = {{536, 1043, 1044}, {535, 1041, 1042}};
// Output Control: the embedded sync offsets; the position is offset + 128.
constexpr CFieldSpin kSyncOffsets[] = {{523, 2303, 2304}, {524, 2306, 2307}};
constexpr int kOffsetZero = 128;

// A byte as a position 0..255 that stands for -128..127, and back.
int OffsetPosition(DWORD value)
{
    // Adding 128 modulo 256 undoes itself, so one function serves loading and applying. A stored
    // 0xFE (-2) becomes position 126, and 126 becomes 254, which is 0xFE again; 0 becomes the
    // middle position, 128.
    return static_cast<int>((value + kOffsetZero) % 256);
}

} // namespace

// In poll access mode 1 the code comes from the indirect field, otherwise from the direct one. The
// input kind is taken from the direct transfer in both cases, because the same code has another
// name for component or SCART inputs.
std::string CQMD6650::DetectedStandardText(CDataXfer* xfer)
{
    CLumbraView* view = CLumbraView::Get();
    DWORD code = xfer->GetField(kFieldDetected);
    if (view != nullptr && view->GetPollAccessMode() == 1) {
        CDataXfer* indirect = GetIndDataXfer();
        // Without an indirect transfer the code falls to 0, which DetectedStandardName turns into
        // empty text instead of an outdated name.
        code = indirect != nullptr ? indirect->GetField(kFieldDetectedIndirect) : 0;
    }
    return qmd6650::DetectedStandardName(code, GetInputKind(xfer), IsDvbBoard());
}

void CQMD6650::InitPropPage(DWORD pageIndex)
{
    // The base class sets the page up first, so the hiding, showing and list filling below
    // override its choices.
    CQMD6637::InitPropPage(pageIndex);
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    const DWORD rom = RomVersion();
    const bool feature = IsFeatureSupported();
    // Pages recognized by type are finished here and return, so their index does not reach the
    // switch below.
    if (page->IsScartPage()) {
        page->HideControls({2336, 1830, 1831, 2332, 1834, 1835});
        // The delay runs to 95 and the spin shows half of it, hence the upper limit 47 (95 >> 1).
        page->SetSpinRange(kScartDelaySpin, 0, 47, kScartDelayEdit, 2);
        return;
    }
    if (page->Is3DYCNRPage()) {
        if (rom >= 3) {
            page->ShowControls({2302, 2305, 2306, 2308, 2309, 2310, 2314, 2315, 2316, 2317, 2318, 2319});
            page->SetSpinRange(2316, 0, 255, 2314, 3);
            page->SetSpinRange(2317, 0, 255, 2315, 3);
            page->SetSpinRange(2319, 0, 15, 2318, 2);
            page->ShowControls({IDC_VIDDEC_CAPTURE_NOTE, IDC_VIDDEC_CAPTURE, IDC_VIDDEC_CAPTURE_CANCEL});
        }
        return;
    }
    if (page->IsGpioPage()) {
        page->FillList(1822, kGpioFss);
        page->FillList(1843, kGpioFso);
        page->SetControlText("GPIO Terminal", 2125);
        page->SetControlText("C_9/FSO/GPIO Terminal", 2126);
        return;
    }
    if (page->IsAfeGainPage()) {
        page->HideControls({2020, 1796, 1797});
        return;
    }
    switch (pageIndex) {
    case 0:
        // The entries depend on the kind of input selected when the page is set up.
        // StdFieldToIndex and StdIndexToField take the same kind, so that a position refers to the
        // entry shown.
        page->FillList(kStandardList, qmd6650::StandardList(GetInputKind(GetDataXfer())));
        page->ShowControls({1730, 1731, 1732, 1733, 1734});
        page->HideControls({2053, 1651, 1652});
        page->ShowControls({30002, 2550, 2551});
        break;
    case 1: {
        // The vector holds only pointers to names in the constant input tables. List order equals
        // table order, which lets UpdateRegsFromPage use the chosen position as a table index.
        std::vector<const char*> names;
        for (const qmd6650::CInput& input : qmd6650::Inputs(IsDvbBoard()))
            names.push_back(input.name);
        page->FillList(kInputList, names);
        break;
    }
    case 2:
        page->ShowControls({2329, 2326, 2086, 2087, 2085});
        if (feature)
            page->ShowControls({2073, 2092, 2067, 2072, 2071});
        if (rom >= 3)
            page->ShowControls({IDC_VIDDEC_CAPTURE_NOTE, IDC_VIDDEC_CAPTURE, IDC_VIDDEC_CAPTURE_CANCEL});
        if (rom >= 4)
            page->ShowControls({2089, 2093, 2088, 2091, 2090});
        break;
    case 3:
        page->HideControls({1384});
        if (feature) {
            page->ShowControls({2319, 2313, 2311, 2312});
            page->SetSpinRange(2312, 0, 15, 2311, 2);
        }
        break;
    case 4:
        // The signed range -3 to 3 and the seven spin positions 0 to 6 describe the same delays:
        // the position is the delay plus 3.
        if (auto* luma = dynamic_cast<CVidDecLumaDataPathPage*>(page)) {
            luma->SetRangeMin(-3);
            luma->SetRangeMax(3);
        }
        page->SetSpinRange(CVidDecLumaDataPathPage::kDelayPosition, 0, 6, CVidDecLumaDataPathPage::kDelayValue, 2);
        break;
    case 5:
        page->HideControls({30004, 2141, 2143, 2142, 30005, 1047, 1061, 1396, 30002, 2137, 2138, 1745, 1675, 1679});
        if (rom >= 3) {
            page->ShowControls({2565, 1041, 1042, 2566, 1043, 1044, 2567});
            for (const CFieldSpin& threshold : kWeakSignal)
                page->SetSpinRange(threshold.spin, 0, 255, threshold.edit, 3);
            page->ShowControls({IDC_VIDDEC_CAPTURE_NOTE, IDC_VIDDEC_CAPTURE, IDC_VIDDEC_CAPTURE_CANCEL});
        }
        break;
    case 6:
        page->ShowControls({2102, 2171, 2172, 2173, 2193, 2188, 1767, 1768, 2153, 2101, 2099, 2100});
        page->FillList(kOutputFormatList, kOutputFormats);
        page->ShowControls({2338, 2055, 1002, 2320, 2321, 2322, 2323, 2303, 2306, 2304, 2307});
        // The up-downs run over 0 to 255 because they hold the shifted position; the edits show
        // the signed offset, -128 to 127.
        for (const CFieldSpin& offset : kSyncOffsets)
            page->SetSpinRange(offset.spin, 0, 255, offset.edit, 4);
        if (rom >= 3)
            page->ShowControls({2310, 2182, 2325, 2324});
        break;
    case 8:
        page->HideControls({2562, 1023, 2561, 1021});
        page->ShowControls({2563, kColorKillerBox});
        if (rom >= 3)
            page->ShowControls({2560, kProgressiveBox});
        break;
    default: break;
    }
}

// The base class loads its values first and this chip's values then replace them. The page helper
// gives null for a page that is absent or of another type, and each block is then skipped.
void CQMD6650::UpdatePageFromRegs(CDataXfer* xfer)
{
    CQMD6637::UpdatePageFromRegs(xfer);
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto field = [xfer](DWORD number) { return xfer->GetField(number); };
    const DWORD rom = RomVersion();
    const InputKind kind = GetInputKind(xfer);
    // Noted after the base class has loaded the page, so that an apply can tell a choice the user
    // moved from one that merely stands there.
    if (CVidDecPage* mode = page(0))
        m_shownAccess = mode->Value(kAccess);

    // A negative index means the sheet has no SCART page; it must be tested before the cast to
    // DWORD, which would make it a huge page number.
    if (const CMySheet* sheet = GetPropSheet(); sheet != nullptr && sheet->GetScartPageIndex() >= 0) {
        if (auto* scart = dynamic_cast<CVidDecScartPage*>(GetPropPage(static_cast<DWORD>(sheet->GetScartPageIndex())))) {
            for (const CVidDecScartPage::CDelay& delay : CVidDecScartPage::kDelays) {
                const int value = static_cast<int>(field(delay.field));
                scart->Value(delay.edit) = value;
                // Only the SCART delay is halved for its spin: a field value of 95 gives 95 in the
                // edit and 47 in the spin. Other delays show the same number in both.
                scart->Value(delay.spin) = delay.spin == kScartDelaySpin ? value >> 1 : value;
            }
            // Halving drops the lowest bit, so 94 and 95 give the same spin position; the page
            // therefore also receives the unhalved value.
            scart->SetScartLowBit(static_cast<int>(field(377)));
        }
    }
    if (CVidDecPage* mode = page(0)) {
        for (const CFieldControl& box : kAutoSwitchBoxes)
            mode->Value(box.id) = static_cast<int>(field(box.field));
        mode->Value(kStandardList) = StdFieldToIndex(field(kFieldStandard), kind);
        mode->Text(kDetectedText) = DetectedStandardText(xfer);
    }
    if (CVidDecPage* output = page(6)) {
        // Each blue-screen value is a 10-bit field spread over two registers, shown in decimal as
        // 0 to 1023.
        for (const CFieldControl& box : kBlueScreen)
            output->Text(box.id) = FormatNumber("%d", field(box.field));
        const DWORD format = field(kFieldOutputFormat);
        // Codes 0 and 1 are their own positions, 3 and 4 move down by one, and any other code
        // gives -1, no selection. UpdateRegsFromPage answers -1 by keeping the register's bits.
        output->Value(kOutputFormatList) = format < 2 ? static_cast<int>(format) : format == 3 || format == 4
                                                                                    ? static_cast<int>(format) - 1
                                                                                    : -1;
        for (const CFieldSpin& offset : kSyncOffsets) {
            output->Value(offset.spin) = OffsetPosition(field(offset.field));
            // Taken from the position just set, so the edit gets the signed value: field 0xFE
            // gives position 126 and the text -2.
            output->Value(offset.edit) = output->Value(offset.spin) - kOffsetZero;
        }
        for (const CFieldControl& box : kAdaptToggles)
            output->Value(box.id) = static_cast<int>(field(box.field));
    }
    if (CVidDecPage* analog = page(1))
        analog->Value(kInputList) = StdCodeToIndex(xfer);
    if (CVidDecPage* status = page(8)) {
        status->Text(kDetectedText) = DetectedStandardText(xfer);
        status->Text(kColorKillerBox) = field(kFieldColorKilled) == 1 ? "COLOR KILLED" : "COLOR NOT KILLED";
        status->Text(kProgressiveBox) = field(kFieldProgressive) == 1 ? "PROGRESSIVE" : "INTERLACED";
    }
    if (CVidDecPage* sync = page(5)) {
        for (const CFieldSpin& threshold : kWeakSignal) {
            sync->Value(threshold.edit) = static_cast<int>(field(threshold.field));
            sync->Value(threshold.spin) = static_cast<int>(field(threshold.field));
        }
        if (rom >= 3)
            sync->Value(kLinesPerFrameBox) = static_cast<int>(field(kFieldLinesPerFrame));
    }
    if (CVidDecPage* luma = page(4)) {
        int value = static_cast<int>(field(kFieldLumaDelay) & 0x07);
        // Code 4 would be -4, outside the page's range, and is shown as 0. The other codes map as
        // 0 to 3 onto positions 3 to 6 and 5 to 7 onto positions 0 to 2; code 5 thus shows -3.
        if (value == 4)
            value = 0;
        const int position = value <= 3 ? value + 3 : value - 5;
        luma->Value(CVidDecLumaDataPathPage::kDelayPosition) = position;
        luma->Value(CVidDecLumaDataPathPage::kDelayValue) = position - 3;
    }
    if (CVidDecPage* macrovision = page(7); macrovision != nullptr && rom >= 2) {
        CDataXfer* indirect = GetIndDataXfer();
        // With no indirect transfer both values count as 0, so the enable box is shown cleared.
        const DWORD changed = indirect != nullptr ? indirect->GetField(kFieldIntChanged) : 0;
        const DWORD enabled = indirect != nullptr ? indirect->GetField(kFieldIntEnable) : 0;
        macrovision->Text(kMacrovisionStatus) = CVidDecMacrovisionPage::GetStatusText(kMacrovisionStatus, changed);
        macrovision->Value(CVidDecMacrovisionPage::kInterruptEnable) = enabled != 0 ? 1 : 0;
    }
}

void CQMD6650::UpdateRegsFromPage(CDataXfer* xfer)
{
    // As on loading, the base class goes first, and the fields set below overwrite what it stored
    // for the same numbers.
    CQMD6637::UpdateRegsFromPage(xfer);
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto set = [xfer](DWORD field, int value) { xfer->SetField(field, static_cast<DWORD>(value)); };
    const DWORD rom = RomVersion();

    // The input goes in before the standard, because GetInputKind reads the input from this
    // transfer and the standard's position is translated for that kind. The other way round, a
    // changed input would be paired with the old kind's list.
    if (CVidDecPage* analog = page(1)) {
        const auto inputs = qmd6650::Inputs(IsDvbBoard());
        const int index = analog->Value(kInputList);
        // With no selection, or a position beyond the board's table, the input field keeps its
        // value.
        if (index >= 0 && index < static_cast<int>(inputs.size()))
            set(0, inputs[static_cast<std::size_t>(index)].code);
    }
    if (CVidDecPage* mode = page(0)) {
        const int index = mode->Value(kStandardList);
        if (index >= 0)
            xfer->SetField(kFieldStandard, StdIndexToField(index, GetInputKind(xfer)));
        // The access choice is the polling worker's: only an apply's write
        // step hands it over, and only when the user moved it (a tried move
        // notes it; any other dry run leaves it).
        const int access = mode->Value(kAccess);
        // The order of the tests matters: the dry run is asked to note the setting only when the
        // choice is valid and has moved, and the worker is reached only if the run neither noted
        // nor refused it.
        if (CLumbraView* view = CLumbraView::Get();
            view != nullptr && access >= 0 && access != m_shownAccess
            && !CDryRunScope::RecordsSetting(kAccess, static_cast<BYTE>(access)) && !CDryRunScope::Refuses())
            view->SetPollAccessMode(access);
        for (const CFieldControl& box : kAutoSwitchBoxes)
            set(box.field, mode->Value(box.id));
    }
    if (const CMySheet* sheet = GetPropSheet(); sheet != nullptr && sheet->GetScartPageIndex() >= 0) {
        // The edits are read, not the spins: the SCART spin holds half the delay and would turn 95
        // into 47.
        if (auto* scart = dynamic_cast<CVidDecPage*>(GetPropPage(static_cast<DWORD>(sheet->GetScartPageIndex()))))
            for (const CVidDecScartPage::CDelay& delay : CVidDecScartPage::kDelays)
                set(delay.field, scart->Value(delay.edit));
    }
    if (CVidDecPage* output = page(6)) {
        for (const CFieldControl& box : kBlueScreen)
            set(box.field, CUtil::StringToNumber(output->Text(box.id).c_str(), 10));
        const int format = output->Value(kOutputFormatList);
        // Without a valid choice the register's own three bits go back into the field, so a format
        // code that has no list entry survives an apply.
        if (format >= 0 && format < static_cast<int>(std::size(kFormatCodes)))
            xfer->SetField(kFieldOutputFormat, kFormatCodes[format]);
        else
            xfer->SetField(kFieldOutputFormat, xfer->GetRegister(kOutputFormatReg) & 0x07u);
        // The shifted position is turned back into the stored byte: 126 becomes 254 (0xFE), and
        // 128 becomes 0.
        for (const CFieldSpin& offset : kSyncOffsets)
            set(offset.field, OffsetPosition(static_cast<DWORD>(output->Value(offset.spin))));
        for (const CFieldControl& box : kAdaptToggles)
            set(box.field, output->Value(box.id));
    }
    // Chroma bit 4 is kept clear whatever the user moved.
    xfer->SetField(kFieldChromaBit4, 0);
    xfer->ForceField(kFieldChromaBit4);
    if (CVidDecPage* sync = page(5))
        for (const CFieldSpin& threshold : kWeakSignal)
            set(threshold.field, sync->Value(threshold.edit));
    if (CVidDecPage* luma = page(4)) {
        // The reverse of the loading step: positions 0 to 2 become codes 5 to 7 and positions 3 to
        // 6 become 0 to 3. Only the position is read, and code 4 does not result from the range 0
        // to 6.
        const int position = luma->Value(CVidDecLumaDataPathPage::kDelayPosition);
        set(kFieldLumaDelay, position < 3 ? position + 5 : position - 3);
    }
    if (CVidDecPage* macrovision = page(7); macrovision != nullptr && rom >= 2) {
        // The enable bit belongs to the indirect transfer, not to the one passed in; without it
        // the setting is left out.
        if (CDataXfer* indirect = GetIndDataXfer())
            indirect->SetField(kFieldIntEnable,
                               static_cast<DWORD>(macrovision->Value(CVidDecMacrovisionPage::kInterruptEnable)));
    }
}
