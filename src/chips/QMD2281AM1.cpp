/*
 * Adds the AM1 chip's differences to CQMD2281A: a BT.656 revision stored as its own number, VDP
 * gain and offset sliders, and its own version pair. The table loaders and page methods call the
 * base class first and then add to or overwrite what it left, so that order matters. The sliders
 * are revealed only when the ROM, RAM and test versions are high enough.
 */
#include "chips/QMD2281AM1.h"

#include "chips/QMD2281Tables.h"
#include "common/NumberText.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"
#include "device/RegDB.h"

#include <initializer_list>

namespace {

constexpr int kVdpControls[] = {2099, 2100, 2098, 2094, 2095, 2102, 2103, 2101, 2096, 2097};
// VDP gain and offset sliders, their value texts and fields.
struct CSlider {
    DWORD field;
    int slider;
    int text;
};
constexpr CSlider kVdpSliders[] = {{550, 2094, 2098}, {551, 2096, 2101}};

} // namespace

CQMD2281AM1::CQMD2281AM1(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                         const std::string& partName)
    : CQMD2281A(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    SetDeviceClassName(kClassName);
    SetAgcInvertCount(2);
    SetPageDefaults(166, 23);
}

void CQMD2281AM1::BuildRegMap()
{
    CQMD2281A::BuildRegMap();
    LoadRegMap(qmd2281::RegisterChangesAM1());
    LoadRegTests(qmd2281::RegisterTestsA());
}

void CQMD2281AM1::LoadDeviceRegDB()
{
    CQMD2281A::LoadDeviceRegDB();
    if (CRegDB* db = GetRegDB1())
        ApplyFieldEdits(*db, qmd2281::FieldEditsAM1());
}

// Expects ROM version 0x04 with RAM version 0x00; another pair or a failed read gives 1.
int CQMD2281AM1::CheckSiliconRev()
{
    return CheckVersionPair(0x04, 0x00);
}

bool CQMD2281AM1::HasVdpControls(DWORD rom, DWORD ram, DWORD test)
{
    // The versions are compared by weight, ROM, then RAM, then test: 4, 0xA1, 0 is refused, while
    // 4, 0xA1, 1 and 4, 0xA2, 0 pass.
    return rom > 4 || (rom == 4 && ram > 0xA1) || (rom == 4 && ram == 0xA1 && test > 0);
}

void CQMD2281AM1::InitPropPage(DWORD pageIndex)
{
    CQMD2281A::InitPropPage(pageIndex);
    CMyPage* page = GetPropPage(pageIndex);
    CDataXfer* xfer = GetDataXfer();
    // The version fields are read through the transfer object, so without one the page stays as
    // the base class set it up.
    if (page == nullptr || xfer == nullptr)
        return;
    if (pageIndex == 2 && HasVdpControls(xfer->GetField(426), xfer->GetField(80), xfer->GetField(503)))
        for (int id : kVdpControls)
            page->ShowControl(1, id);
    if (pageIndex == 6)
        for (int id : {2096, 2098, 2097})
            page->EnableControl(true, id);
}

void CQMD2281AM1::UpdateRegsFromPage(CDataXfer* xfer)
{
    CQMD2281A::UpdateRegsFromPage(xfer);
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    if (CVidDecPage* output = page(6)) {
        // The base call has stored only 0 or 1 in field 470; this replaces it with the radio's own
        // number, so a 2 is not cut to 1. No selection leaves the base's 0 standing.
        const int revision = output->Value(CVidDecOutputControlPage::kBt656Radio);
        if (revision >= 0)
            xfer->SetField(470, static_cast<DWORD>(revision));
    }
    if (CVidDecPage* agc = page(2))
        for (const CSlider& slider : kVdpSliders)
            xfer->SetField(slider.field, static_cast<DWORD>(agc->Value(slider.slider)));
}

void CQMD2281AM1::UpdatePageFromRegs(CDataXfer* xfer)
{
    // Has to run first: it picks the detection text by version and sets the revision radio to 0,
    // and both are replaced below.
    CQMD2281A::UpdatePageFromRegs(xfer);
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    if (CVidDecPage* macrovision = page(7))
        macrovision->Text(CVidDecMacrovisionPage::kDetection) = CopyProtectionAgcLowText(xfer->GetField(46));
    if (CVidDecPage* output = page(6))
        output->Value(CVidDecOutputControlPage::kBt656Radio) = static_cast<int>(xfer->GetField(470));
    if (CVidDecPage* agc = page(2))
        for (const CSlider& slider : kVdpSliders) {
            const DWORD value = xfer->GetField(slider.field);
            agc->Value(slider.slider) = static_cast<int>(value);
            agc->Text(slider.text) = FormatNumber("%d", static_cast<int>(value));
        }
}
