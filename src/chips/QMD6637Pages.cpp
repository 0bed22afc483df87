// The QMD6637's side of the decoder pages, after the QMD6634's: the
// controls of its analog video output, sync, black-screen and BT.656
// features, and the fields they stand for. Steps marked for the QMD6637
// class are skipped on chips built on it.
#include "chips/QMD6637.h"

#include "common/NumberText.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecStatusTexts.h"
#include "device/DataXfer.h"

#include <initializer_list>

namespace {

// The order must match the input codes that StdCodeToIndex searches, because that method returns a
// position in this list. Code 0x46 is at position 4 there, so it stands for the S-Video entry
// here. An input added to one list has to be added at the same place in the other.
const char* const kInputs[] = {"Composite Video 1 (1B)",
                               "Composite Video 2 (2B)",
                               "Composite Video 3 (3B)",
                               "Composite Video 4 (4A)",
                               "S-Video (Y =2C, C=1C)",
                               "Component RGB (B =1B, G=2B, R =3B)",
                               "Component Video (Pb=1B, Y=2B, Pr=3B)"};
// Fills both lists of the GPIO page. Control numbers are unique only within a page: 1843 is one of
// these lists, but also a control that the SCART page hides.
const char* const kGpio[] = {"Logic 0", "Logic 1", "Logic Input"};

// Synchronization page: Fast Lock, VPLL limit, alternate phase window, HS
// stabilizer, skip head switch, 2-line delay, FID control, HPLL free run.
constexpr CFieldControl kSyncBoxes[] = {{478, 2133}, {477, 2135}, {479, 2131}, {476, 2134},
                                        {481, 2140}, {475, 2132}, {474, 2137}, {480, 1734}};
// The horizontal shake sliders and their value texts.
struct CFieldSlider {
    DWORD field;
    // The slider is the side that is read back when the page is applied; the text only mirrors it.
    int slider;
    int text;
};
// Field 482 is the low seven bits of register 0x76 and field 483 is all of 0x77. With the reset
// values 0x8A and 0x64 the sliders therefore show 10 and 100.
constexpr CFieldSlider kShakeSliders[] = {{482, 2141, 2143}, {483, 1047, 1061}};
// Shown, loaded and stored only when the feature is supported on the QMD6637 class itself, so all
// three methods below must test the same condition.
constexpr CFieldControl kRtcPolarity[] = {{546, 2348}, {547, 2349}, {548, 2277}, {549, 2278}};
// Analog Video page: input selection, analog output, AGC (direct fields).
constexpr CFieldControl kAnalogBoxes[] = {{472, 1732}, {473, 2130}, {471, 2131}};
// Analog Video page: voltage swing, output input select, PGA gain
// (indirect fields).
constexpr CFieldControl kAnalogIndirect[] = {{77, 1729}, {78, 1034}, {79, 1035}};
// This box stands for two fields: direct field 473 through kAnalogBoxes, and its opposite,
// indirect field 81.
constexpr int kAnalogOutput = 2130;

// Bit 7 of the read-only register 0x3B, so it is loaded into the page and never stored from it.
constexpr DWORD kFieldSignalPresent = 484;
constexpr int kSignalPresentLabel = 2564;
constexpr int kSignalPresentBox = 1022;
constexpr DWORD kFieldBlackScreen = 485;
constexpr int kBlackScreenBox = 2102;
constexpr int kBlackScreenList = 2191;
constexpr DWORD kFieldBt656Revision = 470;
constexpr int kBt656Revision = 2098;
constexpr DWORD kFieldIntReqPolarity = 80;
constexpr int kIntReqPolarity = 2099;
// Inverted sense: the box at 0 stores 1 here, otherwise 0 is stored. It is not loaded into the
// page, since field 473 already sets the box.
constexpr DWORD kFieldAnalogOutputOff = 81;

} // namespace

// Adjusts one page after the QMD6634 has set it up. SCART, GPIO and AFE gain pages are recognised
// by kind and return early; the others are chosen by page number.
void CQMD6637::InitPropPage(DWORD pageIndex)
{
    // Must run first, because the steps below show, hide and refill controls on top of what the
    // base class leaves.
    CQMD6634::InitPropPage(pageIndex);
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    // False on the QMD6650, which has set its own class name; firmware and feature are then false
    // too, and only the steps common to both chips remain.
    const bool own = IsQmd6637Class();
    // The ROM version comes from the shadow, so it has to be read from the chip before the page is
    // set up, or the controls for version 4 and later may stay hidden.
    const bool firmware = own && CheckFirmwareVersion();
    const bool feature = own && IsFeatureSupported();
    // Returns even when nothing is hidden, so a SCART page never reaches the choice by page
    // number.
    if (page->IsScartPage()) {
        if (own)
            page->HideControls({2335, 2337, 2329, 2330, 2331, 1836, 1837, 1840, 1841, 1838, 1839, 1842, 1843, 1832,
                                2334, 1826, 1827, 2336, 1830, 1831, 2333, 1828, 1829, 2332, 1834, 1835, 2483});
        return;
    }
    if (page->IsGpioPage()) {
        if (own) {
            page->FillList(1822, kGpio);
            page->FillList(1843, kGpio);
            page->SetControlText("GPIO Terminal", 2125);
            page->SetControlText("C_9/GPIO Terminal", 2126);
        }
        return;
    }
    if (page->IsAfeGainPage()) {
        if (firmware)
            page->ShowControls({2339, 1000, 1003});
        return;
    }
    switch (pageIndex) {
    case 1:
        // Replaces the entries for chips built on this class as well, since there is no class test
        // here.
        page->FillList(1033, kInputs);
        page->ShowControls({2187, 2032, 1034, 2164, 1035, 2165, 2130, 2166, 2131, 2167, 1729, 1730, 2168, 1732, 1731});
        break;
    case 2:
        if (feature)
            page->ShowControls({2073, 2089, 2072, 2067, 2071, 2092, 2093, 2091, 2088, 2090, 2326, 2329, 2086, 2087,
                                2085});
        if (firmware)
            page->ShowControls({2339, 1000, 1003});
        break;
    case 3:
        if (feature) {
            page->ShowControls({2319, 2313, 2311, 2312});
            page->SetSpinRange(2312, 0, 15, 2311, 2);
        }
        break;
    case 5:
        page->ShowControls({30002, 2137, 2138, 30003, 1734, 1733, 2178, 2133, 2131, 2140, 30004, 2141, 2143, 2142,
                            30005, 1047, 1061, 1396});
        if (firmware)
            page->ShowControls({2339, 1000, 1003});
        if (feature)
            page->ShowControls({2350, 2344, 2345, 2346, 2347, 2348, 2349, 2277, 2278});
        break;
    case 6:
        // The black-screen list stands in the "Black Screen" box, shown with
        // it; the box's colour values stay hidden.
        page->ShowControls({kBlackScreenBox, 2169, 2191, 2097, 2098, 2096});
        if (feature)
            page->ShowControls({2055, 1002});
        break;
    case 8: page->ShowControls({kSignalPresentLabel, kSignalPresentBox}); break;
    default: break;
    }
}

// Loads the controls from the register shadow: direct fields from xfer, indirect ones from the
// chip's own indirect transfer object. UpdateRegsFromPage is the reverse path and uses the same
// tables, so a new pair added to a table is both shown and stored.
void CQMD6637::UpdatePageFromRegs(CDataXfer* xfer)
{
    CQMD6634::UpdatePageFromRegs(xfer);
    // The cast gives null for a page that does not exist or is of another type, and the block for
    // that page is then skipped.
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto field = [xfer](DWORD number) { return static_cast<int>(xfer->GetField(number)); };
    CDataXfer* indirect = GetIndDataXfer();
    auto indirectField = [indirect](DWORD number) {
        // Without an indirect transfer object the controls show 0; storing skips those fields
        // instead of writing the 0 back.
        return indirect != nullptr ? static_cast<int>(indirect->GetField(number)) : 0;
    };
    const bool feature = IsQmd6637Class() && IsFeatureSupported();

    if (CVidDecPage* sync = page(5)) {
        for (const CFieldControl& box : kSyncBoxes)
            sync->Value(box.id) = field(box.field);
        for (const CFieldSlider& slider : kShakeSliders) {
            sync->Value(slider.slider) = field(slider.field);
            // The text is made from the field and not from the slider, so it shows the register's
            // value even if the slider limits its range.
            sync->Text(slider.text) = FormatNumber("%d", field(slider.field));
        }
        if (feature) {
            // Display only: UpdateRegsFromPage has no counterpart for the lines-per-frame field.
            sync->Value(kLinesPerFrameBox) = field(kFieldLinesPerFrame);
            for (const CFieldControl& box : kRtcPolarity)
                sync->Value(box.id) = field(box.field);
        }
    }
    if (CVidDecPage* analog = page(1)) {
        for (const CFieldControl& box : kAnalogBoxes)
            analog->Value(box.id) = field(box.field);
        for (const CFieldControl& box : kAnalogIndirect)
            analog->Value(box.id) = indirectField(box.field);
    }
    if (CVidDecPage* status = page(8))
        status->Text(kSignalPresentBox) = field(kFieldSignalPresent) == 1 ? "PRESENT" : "NOT PRESENT";
    if (CVidDecPage* output = page(6)) {
        output->Value(kIntReqPolarity) = indirectField(kFieldIntReqPolarity);
        // The field has two bits but the list shows three modes, so values 2 and 3 share entry 2.
        // Register 0x34 at 0x0C gives field value 3 and selects entry 2; applying the page then
        // stores 2.
        const int mode = field(kFieldBlackScreen) % 4;
        output->Value(kBlackScreenList) = mode == 3 ? 2 : mode;
        output->Value(kBt656Revision) = field(kFieldBt656Revision);
    }
}

// Stores the page values in the transfer objects' fields, after the QMD6634 has stored its own.
// Pages that do not exist leave their fields unchanged.
void CQMD6637::UpdateRegsFromPage(CDataXfer* xfer)
{
    CQMD6634::UpdateRegsFromPage(xfer);
    auto page = [this](DWORD index) { return dynamic_cast<CVidDecPage*>(GetPropPage(index)); };
    auto set = [](CDataXfer* target, DWORD field, int value) {
        // A negative value, such as a list without a selection, must not be stored: cast to DWORD
        // it would become a huge number. A missing indirect object is skipped here too, so callers
        // need no test.
        if (target != nullptr && value >= 0)
            target->SetField(field, static_cast<DWORD>(value));
    };
    CDataXfer* indirect = GetIndDataXfer();
    const bool feature = IsQmd6637Class() && IsFeatureSupported();

    if (CVidDecPage* sync = page(5)) {
        for (const CFieldControl& box : kSyncBoxes)
            set(xfer, box.field, sync->Value(box.id));
        for (const CFieldSlider& slider : kShakeSliders)
            set(xfer, slider.field, sync->Value(slider.slider));
        // Without the feature these boxes were never loaded, so storing them would overwrite the
        // polarity bits with values that did not come from the chip.
        if (feature)
            for (const CFieldControl& box : kRtcPolarity)
                set(xfer, box.field, sync->Value(box.id));
    }
    if (CVidDecPage* analog = page(1)) {
        for (const CFieldControl& box : kAnalogBoxes)
            set(xfer, box.field, analog->Value(box.id));
        for (const CFieldControl& box : kAnalogIndirect)
            set(indirect, box.field, analog->Value(box.id));
        set(indirect, kFieldAnalogOutputOff, analog->Value(kAnalogOutput) == 0 ? 1 : 0);
    }
    if (CVidDecPage* output = page(6)) {
        set(indirect, kFieldIntReqPolarity, output->Value(kIntReqPolarity));
        set(xfer, kFieldBlackScreen, output->Value(kBlackScreenList));
        set(xfer, kFieldBt656Revision, output->Value(kBt656Revision));
    }
}
