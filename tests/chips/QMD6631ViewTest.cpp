// A QMD6631 chosen in the configuration dialog's short list at start-up:
// the view builds it, on its model, with its sheet.
#include "chips/QMD6631.h"
#include "device/DeviceManager.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimOlderDecoders.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr BYTE kDev = 0xB8;

class QMD6631ViewTest : public BusTest {
protected:
    void TearDown() override
    {
        test.ExpectScriptDone();
        BusTest::TearDown();
    }

    std::shared_ptr<CSimDecoder> model = [this] {
        auto decoder = std::make_shared<CSimDecoder>(Qmd6631Personality(), test.clock);
        board.Attach(kDev, decoder);
        return decoder;
    }();
    CMainFrame frame;
    CLumbraView view{frame};
};

TEST_F(QMD6631ViewTest, StartUpBuildsTheChipFromTheShortList)
{
    test.ui.AnswerModal(IDD_CONFIG, IDCANCEL, [](CDialog& d) {
        d.ChooseItem(IDC_CONFIG_DECODER_LIST, 1); // QMD6631PFP
        d.ClickItem(IDC_CONFIG_DECODER_B8);
        d.ClickItem(IDOK);
    });
    test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
    view.OnInitialUpdate();
    CDeviceManager* manager = view.GetDeviceManager();
    ASSERT_NE(dynamic_cast<CQMD6631*>(manager->GetDevice(0)), nullptr);
    EXPECT_EQ(manager->GetDeviceLabels()[0], "QMD6631PFP (0xB8)");
    EXPECT_TRUE(manager->GetDefaultPolling(0));
    DWORD family = 0;
    DWORD chipNumber = 0;
    EXPECT_NE(manager->GetPropSheet(0, &family, &chipNumber), nullptr);
}

} // namespace
