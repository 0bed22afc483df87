// Every decoder chip's sheet, page by page: a control the chip shows is
// seen by the user, so none stands shown inside a box that stays hidden.
#include "device/ChipClasses.h"
#include "decoder/FamVidDec.h"
#include "sim/SimChipModels.h"
#include "support/DecoderSheetFixture.h"

#include <QWidget>

#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace decoder_sheets_show_test {

namespace {

class DecoderSheetsShowTest : public DecoderSheetTest<CDevice> {};

TEST_F(DecoderSheetsShowTest, NoControlAChipShowsStaysInsideAHiddenBox)
{
    for (DWORD chip = 1; chip <= 11; ++chip) {
        const CChipClass* chipClass = FindChipClass(kFamilyVidDec, chip);
        ASSERT_NE(chipClass, nullptr) << chip;
        SCOPED_TRACE(chipClass->partName);
        sheet = nullptr;
        device.reset();
        test.config.SetRow(2, kFamilyVidDec, chip, kDecoderChipAddress);
        FollowConfiguration(board, test.config);
        device = chipClass->construct(0, kFamilyVidDec, chip, kDecoderChipAddress, chipClass->partName);
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        auto* decoder = dynamic_cast<CFamVidDec*>(device.get());
        ASSERT_NE(decoder, nullptr);
        sheet = dynamic_cast<CMySheet*>(decoder->GetPropSheet());
        ASSERT_NE(sheet, nullptr);
        std::vector<std::string> unseen;
        for (DWORD index = 0; index < sheet->GetPageCount(); ++index) {
            CMyPage& page = OpenPage(static_cast<int>(index));
            // Controls the template hides are those a chip shows on purpose.
            for (const CControlDef& def : page.Template().controls) {
                QWidget* control = def.id != IDC_STATIC && (def.flags & kHidden) ? page.GetDlgItem(def.id) : nullptr;
                if (control && !control->isHidden() && !control->isVisibleTo(page.Window()))
                    unseen.push_back(std::to_string(index) + ": " + std::to_string(def.id));
            }
        }
        Close();
        EXPECT_EQ(unseen, std::vector<std::string>{});
    }
}

} // namespace

} // namespace decoder_sheets_show_test
