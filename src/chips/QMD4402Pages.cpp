// The older decoders' side of the nine-page decoder sheet: the input and
// comb-filter lists, the AVID crop controls (QMD4425), the GPCL and crystal
// choices and the firmware version. The chip's apply runs after every page
// has stored its own fields, so what it writes wins; a list or choice with
// no selection leaves its fields as the chip has them.
#include "chips/QMD4402.h"

#include "common/NumberText.h"
#include "common/Util.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"

#include <initializer_list>

namespace {

// Replaces the mode list on page 0 for chips with crop controls; the others keep the list the page
// already has.
const char* const kModes[] = {"Auto-switch mode",
                              "(M) NTSC, Square Pixel",
                              "(M) NTSC, ITU-R BT.601",
                              "(B,D,G,H,I) PAL, Square Pixel",
                              "(B,D,G,H,I) PAL, ITU-R BT.601",
                              "(M) PAL, Square Pixel",
                              "(M) PAL, ITU-R BT.601",
                              "(Nc) PAL, Square Pixel",
                              "(Nc) PAL, ITU-R BT.601",
                              "NTSC 4.43, Square Pixel",
                              "NTSC 4.43, ITU-R BT.601",
                              "SECAM, Square Pixel",
                              "SECAM, ITU-R BT.601"};
const char* const kOutputModes[] = {"Normal operation", "Decimation filter output, 2X rate",
                                    "ADC output (digitized composite), 2X rate", "Reserved"};

// Controls of the Synchronization page.
constexpr int kCropEnable = 1685;
// Control numbers are unique within a page only: 1033 is the crop stop edit on page 5 and the
// input list on page 1.
constexpr int kCropStartSpin = 1032;
constexpr int kCropStartEdit = 1031;
constexpr int kCropStopSpin = 1034;
constexpr int kCropStopEdit = 1033;
constexpr int kCrystal = 1677;
// The crop controls and the Fsc format ones the QMD4402 and QMD4417 lack.
constexpr int kCropAndFscControls[] = {kCropEnable,   1748, kCropStartEdit, kCropStartSpin, 1746,
                                       kCropStopEdit, kCropStopSpin,        1747,           1675,
                                       1679,          1745};

// Other controls.
constexpr int kSoftwareResetButton = 1384;
constexpr int kInputList = 1033;
constexpr int kCombList = 1042;
constexpr int kLumaFilter = 1672;
constexpr int kFirmwareLabel = 1706;
constexpr int kFirmwareText = 1703;
constexpr int kAnalogDieId = 1711;

// Crop positions are 10-bit two's complement around 512.
int CropPosition(DWORD value)
{
    // Adding half the range turns the field's signed order into a rising slider order: field 0
    // gives 512, field 1023 (-1) gives 511 and field 512 (-512) gives 0. Applying it twice returns
    // the start value, so the same function serves reading and writing.
    return static_cast<int>((value + 512) % 1024);
}

} // namespace

// Adapts one page of the shared sheet to the chip by filling lists and showing or hiding controls;
// it moves no register values. Pages beyond 8 and pages that do not exist are left alone.
void CQMD4402::InitPropPage(DWORD pageIndex)
{
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr || pageIndex > 8)
        return;
    const older_decoder::CTraits& t = m_traits;
    switch (pageIndex) {
    case 0:
        if (t.hasCrop)
            page->FillList(1601, kModes);
        break;
    case 1:
        // A chip without input texts of its own keeps the list the page came with.
        if (!t.inputTexts.empty())
            page->FillComboBox(kInputList, t.inputTexts.data(), static_cast<int>(t.inputTexts.size()), 0);
        page->ShowControl(1, kSoftwareResetButton);
        break;
    case 2:
        // The test is on the class name taken from the traits table, so a derived chip with
        // another name keeps these two controls.
        if (GetDeviceClassName() == "CQMD4402") {
            page->ShowControl(0, 1038);
            page->ShowControl(0, 1760);
        }
        break;
    case 3:
        page->FillComboBox(kCombList, t.combTexts.data(), static_cast<int>(t.combTexts.size()), 0);
        break;
    case 5:
        // Both directions are set, so the controls end up right whatever state they were in
        // before.
        for (int id : kCropAndFscControls)
            page->ShowControl(t.hasCrop ? 1 : 0, id);
        if (t.hasCrop) {
            // The full 10-bit range; the middle position 512 stands for a crop offset of 0.
            page->SetSpinRange(kCropStartSpin, 0, 1023, kCropStartEdit, 4);
            page->SetSpinRange(kCropStopSpin, 0, 1023, kCropStopEdit, 4);
        }
        break;
    case 6:
        if (t.hasCrop)
            page->FillList(1007, kOutputModes);
        break;
    case 8:
        page->SetControlText("Firmware Version", kFirmwareLabel);
        page->ShowControl(1, kFirmwareLabel);
        page->ShowControl(1, kFirmwareText);
        break;
    default: break;
    }
}

void CQMD4402::UpdateRegsFromPage(CDataXfer* xfer)
{
    // A page that does not exist or is of another type gives null, and its fields are then
    // skipped.
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    // A value of -1 means nothing is chosen. Cast to DWORD it would become a huge number, so it
    // must not reach SetField.
    auto setIfChosen = [xfer](DWORD field, int value) {
        if (value >= 0)
            xfer->SetField(field, static_cast<DWORD>(value));
    };
    // SetCombBits and SetInputBits check the position themselves, so they need no setIfChosen.
    if (CVidDecPage* chroma = page(3))
        SetCombBits(xfer, chroma->Value(kCombList));
    if (CVidDecPage* analog = page(1))
        SetInputBits(xfer, analog->Value(kInputList));
    if (CVidDecPage* luma = page(4))
        setIfChosen(19, luma->Value(kLumaFilter));
    if (CVidDecPage* sync = page(5)) {
        if (m_traits.hasCrop) {
            xfer->SetField(79, sync->Value(kCropEnable) != 0 ? 1 : 0);
            // The value comes from the up-down position, not from the edit text. Position 500
            // becomes (500 + 512) % 1024 = 1012, which is -12 in ten bits.
            xfer->SetField(77, static_cast<DWORD>(CropPosition(static_cast<DWORD>(sync->Value(kCropStartSpin)))));
            xfer->SetField(78, static_cast<DWORD>(CropPosition(static_cast<DWORD>(sync->Value(kCropStopSpin)))));
        }
        setIfChosen(42, sync->Value(kCrystal));
    }
    if (CVidDecPage* output = page(6))
        setIfChosen(36, output->Value(CVidDecOutputControlPage::kGpclList));
}

// The mirror of UpdateRegsFromPage: fields are turned into list positions and control values. A
// combination that matches no input row shows as -1, and applying the page then leaves the input
// fields unchanged unless the table has inputAnyIndex set.
void CQMD4402::UpdatePageFromRegs(CDataXfer* xfer)
{
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto field = [xfer](DWORD number) { return xfer->GetField(number); };
    if (CVidDecPage* chroma = page(3))
        chroma->Value(kCombList) = GetCombIndex(xfer);
    if (CVidDecPage* luma = page(4))
        luma->Value(kLumaFilter) = static_cast<int>(field(19));
    if (CVidDecPage* analog = page(1))
        analog->Value(kInputList) = StdCodeToIndex(xfer);
    if (CVidDecPage* sync = page(5)) {
        if (m_traits.hasCrop) {
            sync->Value(kCropEnable) = static_cast<int>(field(79));
            const int start = CropPosition(field(77));
            const int stop = CropPosition(field(78));
            sync->Value(kCropStartSpin) = start;
            // The edit shows the signed offset while the up-down keeps the raw position, so both
            // have to be set here. Field 1012 gives position 500 and the text value -12.
            sync->Value(kCropStartEdit) = start - 512;
            sync->Value(kCropStopSpin) = stop;
            sync->Value(kCropStopEdit) = stop - 512;
        }
        sync->Value(kCrystal) = static_cast<int>(field(42));
    }
    if (CVidDecPage* output = page(6))
        output->Value(CVidDecOutputControlPage::kGpclList) = static_cast<int>(field(36));
    // The version and die number are for display; UpdateRegsFromPage does not write them back.
    if (CVidDecPage* status = page(8)) {
        // VersionToText takes a byte array; fields 57 and 58 fill the first two places and a blank
        // the third.
        const BYTE version[3] = {static_cast<BYTE>(field(57)), static_cast<BYTE>(field(58)), ' '};
        status->Text(kFirmwareText) = CUtil::VersionToText(version);
        // Two hexadecimal digits with a leading zero, so 0x0A shows as "0A".
        status->Text(kAnalogDieId) = FormatNumber("%2.2lX", static_cast<unsigned long>(field(63)));
    }
}
