/*
 * Extends the base decoder with further register and field changes and with the extra controls
 * that go with them on the property pages. InitPropPage reveals the controls, UpdateRegsFromPage
 * moves their values into fields, and UpdatePageFromRegs brings the fields back. These three, and
 * the table loaders, call the base class first and then add to its result. The ROM and RAM
 * versions, read from fields 426 and 80, decide the copy-protection text and whether the BT.656
 * revision can be chosen.
 */
#include "chips/QMD2281A.h"

#include "chips/QMD2281Tables.h"
#include "common/NumberText.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "regedit/MySheet.h"

#include <initializer_list>

namespace {

const char* const kQMD2281AStandards[] = {"Multi-Standard Mode", "(M)NTSC", "(B,D,G,H,I)PAL", "(M)PAL", "(Nc)PAL",
                                          "NTSC 4.43", "SECAM"};

// Automatic Gain Control: the front-end AGC reference boxes and their
// fields, and the Cb and Cr gain edits (read only).
constexpr CFieldControl kAgcBoxes[] = {{439, 2080}, {438, 2077}, {440, 2078}};
constexpr CFieldControl kGainEdits[] = {{466, 2084}, {467, 1026}};
constexpr CFieldControl kCounts[] = {{463, 2075}, {464, 2073}};
// A control id has meaning only together with its page: 2078 is this list on page 7 and an AGC box
// on page 2.
constexpr int kPulseDetect = 2078;
constexpr int kFVList = 1003;
constexpr int kCombToggle = 1987;
constexpr int kCombType = 1988;
constexpr int kTestVersion = 1713;

} // namespace

CQMD2281A::CQMD2281A(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                     const std::string& partName)
    : CQMD2281(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    // Replaces the name the base constructor set. With it ClampStdIndex admits position 6, SECAM,
    // and LoadDeviceRegDB leaves fields 13 to 15 uncoupled.
    SetDeviceClassName(kClassName);
    SetAgcInvertCount(2);
}

void CQMD2281A::BuildRegMap()
{
    // The base map has to be in place first, because the rows loaded next are changes to it.
    CQMD2281::BuildRegMap();
    LoadRegMap(qmd2281::RegisterChangesA());
    LoadRegTests(qmd2281::RegisterTestsA());
}

void CQMD2281A::LoadDeviceRegDB()
{
    CQMD2281::LoadDeviceRegDB();
    if (CRegDB* db = GetRegDB1())
        ApplyFieldEdits(*db, qmd2281::FieldEditsA());
}

int CQMD2281A::CheckSiliconRev()
{
    return CheckVersionPair(0x03, 0x21);
}

bool CQMD2281A::CanSelectBt656Revision(DWORD rom, DWORD ram)
{
    // ROM 3 gives false with RAM 0xA5 and true with 0xA6; from ROM 4 on the RAM version no longer
    // matters.
    return (rom == 3 && ram >= 0xA6) || rom >= 4;
}

std::string CQMD2281A::CopyProtectionText(DWORD rom, DWORD ram, DWORD code)
{
    // The versions fall into three bands, tested from the lowest up: below ROM 2 RAM 0xAE, from
    // there to RAM 0xB5, and all above. The second test needs no lower bound because the first has
    // already returned; ROM 2 with RAM 0xB6 reaches the last.
    if (rom < 2 || (rom == 2 && ram < 0xAE))
        return CopyProtectionTwoBitText(code);
    if (rom == 2 && ram <= 0xB5)
        return CopyProtectionAgcHighText(code);
    return CopyProtectionAgcLowText(code);
}

// Positions 0, 1 and 2 become 0, 2 and 3: bit 1 marks that a choice other than the first was made,
// and bit 0 tells the two apart.
DWORD CQMD2281A::PulseDetectToField(int selection)
{
    return selection > 0 ? static_cast<DWORD>(selection + 1) : 0;
}

// With bit 1 clear, bit 0 is ignored, so field values 0 and 1 both give position 0; 2 gives 1 and
// 3 gives 2.
int CQMD2281A::PulseDetectFromField(DWORD value)
{
    if ((value & 0x02) == 0)
        return 0;
    return (value & 0x01) == 0 ? 1 : 2;
}

void CQMD2281A::InitPropPage(DWORD pageIndex)
{
    CQMD2281::InitPropPage(pageIndex);
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    switch (pageIndex) {
    case 0:
        page->FillList(1601, kQMD2281AStandards);
        page->ShowControl(1, 1729);
        page->SetControlText("Check all video standards to be EXCLUDED from auto-switch processing.", 2025);
        break;
    case 2: page->ShowControls({2084, 2047, 1026, 2048, 2080, 2077, 2078, 2081, 1988}); break;
    case 3:
        page->ShowControls({1042, 1013}, 0);
        page->ShowControls({1987, 1988, 1989, 1990});
        break;
    case 5:
        page->ShowControls({2054, 1001});
        // Positions 0 to 255 less the offset of 128 in SpinToEdit read -128 to 127.
        page->SetSpinRange(1016, 0, 255, 1017, 4);
        page->SetSpinRange(1018, 0, 255, 1019, 4);
        break;
    case 6:
        for (int id : {2096, 2098, 2097})
            page->EnableControl(true, id);
        page->ShowControls({1017, 2338, 1003, 2056});
        break;
    case 7: page->ShowControls({2075, 2076, 2071, 2073, 2074, 2072, 2078, 2077}); break;
    case 8: page->ShowControls({1713, 1712}); break;
    default: break;
    }
}

void CQMD2281A::UpdateRegsFromPage(CDataXfer* xfer)
{
    CQMD2281::UpdateRegsFromPage(xfer);
    // The cast gives nullptr for a page that does not exist or has another type, and the fields
    // handled below for that page are then left alone.
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    if (CVidDecPage* agc = page(2)) {
        for (const CFieldControl& box : kAgcBoxes)
            xfer->SetField(box.field, agc->Value(box.id) != 0 ? 1 : 0);
        for (const CFieldControl& edit : kGainEdits)
            xfer->SetField(edit.field, static_cast<DWORD>(agc->Value(edit.id)));
    }
    if (CVidDecPage* macrovision = page(7)) {
        for (const CFieldControl& count : kCounts)
            xfer->SetField(count.field, static_cast<DWORD>(macrovision->Value(count.id)));
        // A negative value means no selection. It is stopped here because PulseDetectToField would
        // turn it into 0 and overwrite the field.
        const int pulse = macrovision->Value(kPulseDetect);
        if (pulse >= 0)
            xfer->SetField(465, PulseDetectToField(pulse));
    }
    if (CVidDecPage* output = page(6)) {
        const CStoringPageScope own(*xfer, CVidDecOutputControlPage::kPageIndex);
        const int fv = output->Value(kFVList);
        if (fv >= 0)
            xfer->SetField(469, static_cast<DWORD>(fv));
        xfer->SetField(468, output->Value(CVidDecOutputControlPage::kBlackOutput) != 0 ? 1 : 0);
        const int revision = output->Value(CVidDecOutputControlPage::kBt656Radio);
        const bool free = CanSelectBt656Revision(xfer->GetField(426), xfer->GetField(80));
        xfer->SetField(470, free && revision > 0 ? 1 : 0);
        // Firmware that cannot select the revision runs BT.656-4: the page
        // writes 0 whatever the chip holds, with its first write.
        if (!free)
            xfer->ForceField(470);
    }
    if (CVidDecPage* chroma = page(3)) {
        // The toggle's state is kept inverted: set shows "Disabled".
        xfer->SetField(14, chroma->Value(kCombToggle) == 0 ? 1 : 0);
        const int type = chroma->Value(kCombType);
        if (type >= 0)
            xfer->SetField(13, static_cast<DWORD>(type));
    }
}

void CQMD2281A::UpdatePageFromRegs(CDataXfer* xfer)
{
    CQMD2281::UpdatePageFromRegs(xfer);
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto field = [xfer](DWORD number) { return xfer->GetField(number); };
    if (CVidDecPage* agc = page(2)) {
        for (const CFieldControl& edit : kGainEdits)
            agc->Value(edit.id) = static_cast<int>(field(edit.field));
        for (const CFieldControl& box : kAgcBoxes)
            agc->Value(box.id) = static_cast<int>(field(box.field));
    }
    // The test version shows as two hex digits with a leading zero: 10 becomes 0A.
    if (CVidDecPage* status = page(8))
        status->Text(kTestVersion) = FormatNumber("%2.2X", static_cast<unsigned>(field(503)));
    if (CVidDecPage* macrovision = page(7)) {
        macrovision->Text(CVidDecMacrovisionPage::kDetection) = CopyProtectionText(field(426), field(80), field(46));
        for (const CFieldControl& count : kCounts)
            macrovision->Value(count.id) = static_cast<int>(field(count.field));
        macrovision->Value(kPulseDetect) = PulseDetectFromField(field(465));
    }
    if (CVidDecPage* output = page(6)) {
        output->Value(kFVList) = static_cast<int>(field(469));
        output->Value(CVidDecOutputControlPage::kBlackOutput) = static_cast<int>(field(468));
        output->Value(CVidDecOutputControlPage::kBt656Radio) = 0;
        CMySheet* sheet = GetPropSheet();
        // The controls are enabled only while the Output Control page is the active one; without a
        // sheet they are left as they are.
        if (sheet != nullptr && sheet->GetActiveIndex() == CVidDecOutputControlPage::kPageIndex)
            for (int id : {2096, 2098, 2097})
                output->EnableControl(true, id);
    }
    if (CVidDecPage* chroma = page(3)) {
        // Undoes the inversion made in UpdateRegsFromPage: field 14 set gives toggle value 0.
        chroma->Value(kCombToggle) = field(14) != 0 ? 0 : 1;
        chroma->Value(kCombType) = static_cast<int>(field(13));
    }
}
