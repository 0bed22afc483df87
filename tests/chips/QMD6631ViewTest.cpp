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
#include "support/DecoderViewFixture.h"

#include <gtest/gtest.h>

// A namespace of its own: the file compiles in a batch with others.
namespace qmd_6631_view_test {

namespace {

class QMD6631ViewTest : public DecoderViewTest {
protected:
    QMD6631ViewTest() : DecoderViewTest(Qmd6631Personality()) {}
};

TEST_F(QMD6631ViewTest, StartUpBuildsTheChipFromTheShortList)
{
    StartWithDecoder(1); // QMD6631PFP
    CDeviceManager* manager = view.GetDeviceManager();
    ASSERT_NE(dynamic_cast<CQMD6631*>(manager->GetDevice(0)), nullptr);
    EXPECT_EQ(manager->GetDeviceLabels()[0], "QMD6631PFP (0xB8)");
    EXPECT_TRUE(manager->GetDefaultPolling(0));
    DWORD family = 0;
    DWORD chipNumber = 0;
    EXPECT_NE(manager->GetPropSheet(0, &family, &chipNumber), nullptr);
}

} // namespace

} // namespace qmd_6631_view_test
