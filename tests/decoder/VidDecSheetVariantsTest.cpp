// The decoder sheet of each sheet type: its pages by index, the tabs in
// index order, the marks the chip classes look for, and the AFE Gain and
// SCART page indices.
#include "decoder/FamVidDec.h"
#include "decoder/VidDec3DYCMotionPage.h"
#include "decoder/VidDec3DYCNRPage.h"
#include "decoder/VidDecAfeGainPage.h"
#include "decoder/VidDecBT656Page.h"
#include "decoder/VidDecComponentPage.h"
#include "decoder/VidDecGpioPage.h"
#include "decoder/VidDecIfCompensationPage.h"
#include "decoder/VidDecScalerPage.h"
#include "decoder/VidDecScartPage.h"
#include "decoder/VidDecStatusPage.h"
#include "decoder/VidDecTestChip.h"
#include "regedit/MySheet.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

// Takes a table of five cases through the same steps. Each case builds a decoder with its chip
// number and sheet type, runs the set-up, queries the property sheet page by page, then opens it
// as a window to read the tab texts. A case lists just the pages that follow the nine common ones,
// so a page's expected index is 9 plus its position in that list.
class CSheetTypeChip : public CVidDecTestChip {
public:
    // The base constructor has already chosen type 1, so the type is set in the body, which runs
    // after it.
    CSheetTypeChip(DWORD chip, DWORD sheetType) : CVidDecTestChip(chip) { SetSheetType(sheetType); }
};

const char* const kCommonTabs[] = {"Mode Selection",  "Analog Video",          "Automatic Gain Control",
                                   "Chroma Data Path", "Luma Data Path",       "Synchronization",
                                   "Output Control",   "Macrovision Detection", "Video Decoder Status"};

// Separate bits, so one comparison catches both a missing mark and an extra one.
enum Mark { None = 0, Scart = 1, Gpio = 2, Afe = 4, NR3d = 8 };

struct CExtraPage {
    const char* tab;
    // A type_info cannot be copied, but it lives until the program ends, so its address can be
    // kept.
    const std::type_info* type;
    int marks;
};

struct CVariantCase {
    DWORD sheetType;
    DWORD chip;
    std::vector<CExtraPage> extra;
    int afeGainIndex;
    int scartIndex; // -1: not set
};

class VidDecSheetVariantsTest : public BusTest {
protected:
    // Answers at the same address the decoder under test is built with.
    std::shared_ptr<CSimRegisterChip> chip = AddChip(kTestDecoder);
};

TEST_F(VidDecSheetVariantsTest, PagesTabsMarksAndIndicesByType)
{
    const CExtraPage scart = {"SCART", &typeid(CVidDecScartPage), Scart};
    const CExtraPage gpio = {"GPIO", &typeid(CVidDecGpioPage), Gpio};
    const CExtraPage component = {"Component Gain / Offset", &typeid(CVidDecComponentGainOffsetPage), None};
    const CExtraPage afe = {"AFE Gain", &typeid(CVidDecAfeGainPage), Afe};
    // The indices follow from the list order: for type 2, SCART comes first, 9 + 0 = 9, and AFE
    // Gain fourth, 9 + 3 = 12.
    const CVariantCase cases[] = {
        {1, 1, {}, -1, -1},
        {2, 5, {scart, gpio, component, afe}, 12, 9},
        {3, 6, {gpio, afe, scart}, 10, 11},
        {4, 11,
         {gpio, component, afe, scart, {"3DYC / 3DNR", &typeid(CVidDec3DYCNRPage), NR3d},
          {"3DYC Motion Control", &typeid(CVidDec3DYCMotionPage), None},
          {"IF Compensation", &typeid(CVidDecIfCompensationPage), None}},
         11, 12},
        {5, 10, {{"Scaler", &typeid(CVidDecScalerPage), None}, {"BT.656 Controls", &typeid(CVidDecBT656Page), None}},
         -1, -1},
    };
    for (const CVariantCase& c : cases) {
        SCOPED_TRACE(c.sheetType);
        auto device = std::make_unique<CSheetTypeChip>(c.chip, c.sheetType);
        // MakeVidDecTestChip would finish this set-up with type 1 still chosen, so its steps are
        // repeated here on a device that already has its type.
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        CMySheet* sheet = device->GetPropSheet();
        ASSERT_NE(sheet, nullptr);
        const std::size_t count = 9 + c.extra.size();
        EXPECT_EQ(sheet->GetPageCount(), count);
        EXPECT_EQ(sheet->GetAfeGainPageIndex(), c.afeGainIndex);
        EXPECT_EQ(sheet->GetScartPageIndex(), c.scartIndex);
        // Index 8 is the last common page; typeid of the dereferenced pointer gives the page's
        // actual class.
        EXPECT_EQ(typeid(*sheet->GetPageByIndex(8)), typeid(CVidDecStatusPage));
        for (std::size_t i = 0; i < count; ++i) {
            CMyPage* page = sheet->GetPageByIndex(static_cast<DWORD>(i));
            ASSERT_NE(page, nullptr) << i;
            EXPECT_EQ(page->GetPageIndex(), i);
            const int marks = (page->IsScartPage() ? Scart : 0) | (page->IsGpioPage() ? Gpio : 0)
                              | (page->IsAfeGainPage() ? Afe : 0) | (page->Is3DYCNRPage() ? NR3d : 0);
            // Common pages must carry none of the four marks.
            if (i < 9) {
                EXPECT_EQ(marks, 0) << i;
                continue;
            }
            const CExtraPage& extra = c.extra[i - 9];
            EXPECT_EQ(typeid(*page), *extra.type) << i;
            EXPECT_EQ(marks, extra.marks) << i;
        }
        // One past the last page yields null.
        EXPECT_EQ(sheet->GetPageByIndex(static_cast<DWORD>(count)), nullptr);

        sheet->CreateModeless();
        auto* tabs = sheet->Window()->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(tabs->tabText(static_cast<int>(i)).toStdString(), i < 9 ? kCommonTabs[i] : c.extra[i - 9].tab)
                << i;
        // The window goes before the device, which is destroyed at the end of each pass.
        sheet->DestroyWindow();
    }
}

} // namespace
