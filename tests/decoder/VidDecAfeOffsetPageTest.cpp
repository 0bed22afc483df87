// The offset form of the AFE Gain page: its signed codes on both channel
// kinds, with the sign in bit 5 (coarse) or bit 10 (fine).
#include "decoder/VidDecAfeOffsetPage.h"
#include "decoder/VidDecTestChip.h"
#include "regedit/MySheet.h"

#include <gtest/gtest.h>

namespace {

class VidDecAfeOffsetPageTest : public BusTest {
protected:
    std::shared_ptr<CSimRegisterChip> chip = AddChip(kTestDecoder);
    std::unique_ptr<CVidDecTestChip> device = MakeVidDecTestChip();
};

TEST_F(VidDecAfeOffsetPageTest, SignedCodesOnBothChannelKinds)
{
    CVidDecAfeOffsetPage page(device.get(), 9, device->GetPropSheet());
    const struct {
        int channel;
        double value;
        int position, code;
    } cases[] = {
        {0, 0, 32, 0},      {0, 31, 63, 31},      {0, -1, 31, 32},    {0, -32, 0, 63},   {3, 5, 37, 5},
        {4, 0, 1024, 0},    {4, 1023, 2047, 1023}, {5, -1, 1023, 1024}, {7, -1024, 0, 2047}, {6, -10, 1014, 1033},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.value);
        EXPECT_EQ(page.ValueToPosition(c.channel, 0, &c.value), c.position);
        EXPECT_EQ(page.ValueToCode(c.channel, 0, &c.value), c.code);
        double value = 99;
        page.PositionToValue(c.channel, c.position, &value);
        EXPECT_DOUBLE_EQ(value, c.value);
        page.CodeToValue(c.channel, c.code, &value);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    // Every channel is in use and unnamed, whatever the input.
    page.SetInputChannels(7);
    for (int ch = 0; ch < CVidDecAfeGainPage::kChannels; ++ch) {
        EXPECT_TRUE(page.IsInUse(ch));
        EXPECT_EQ(page.GetChannelName(ch), "");
    }
}

} // namespace
