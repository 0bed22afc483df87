// The AFE Gain page with an RGB input selected on the first decoder, as the
// program starts with the decoder configured: the gain modes the input
// forces to Manual go out with the page's first write, whatever the chip
// held, while an apply with nothing changed still sends nothing.
#include "decoder/DecoderTrace.h"
#include "device/DeviceManager.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "sim/SimQmd6634.h"
#include "sim/SimQmd6650.h"
#include "support/DecoderViewFixture.h"

#include <gtest/gtest.h>

#include <ostream>

// A namespace of its own: the file compiles in a batch with others.
namespace afe_gain_rgb_input_test {

namespace {

constexpr BYTE kDev = 0xB8;

struct CRgbCase {
    const char* name;
    const CSimDecoderPersonality& (*personality)();
    int shortListIndex; // the decoder's place in the configuration's list
    BYTE input;         // register 0x00: an RGB input
    BYTE modes;         // register 0x01 as the chip holds it
    const char* sent;   // a drag of coarse CH 1 to 9
};

void PrintTo(const CRgbCase& c, std::ostream* out)
{
    *out << c.name;
}

class AfeGainRgbInputTest : public DecoderViewTest, public ::testing::WithParamInterface<CRgbCase> {
protected:
    AfeGainRgbInputTest() : DecoderViewTest(GetParam().personality()) {}
};

TEST_P(AfeGainRgbInputTest, TheModesTheInputForcesGoWithTheFirstWrite)
{
    const CRgbCase& c = GetParam();
    model->Poke(0x00, c.input);
    model->Poke(0x01, c.modes);
    StartWithDecoder(c.shortListIndex);
    DWORD family = 0;
    DWORD chipNumber = 0;
    CMySheet* sheet = view.GetDeviceManager()->GetPropSheet(0, &family, &chipNumber);
    ASSERT_NE(sheet, nullptr);
    sheet->CreateModeless();
    sheet->SetActivePage(sheet->GetAfeGainPageIndex());
    CMyPage& afe = *sheet->GetPageByIndex(static_cast<DWORD>(sheet->GetAfeGainPageIndex()));
    EXPECT_EQ(afe.GetDlgItemText(2020), "RGB");
    ASSERT_TRUE(afe.IsDlgItemVisible(1994));
    Events();
    sheet->ClickButton(IDC_SHEET_APPLY);
    EXPECT_EQ(Events(), "");
    afe.DragSlider(1994, 9);
    EXPECT_EQ(Events(), c.sent);
    afe.DragSlider(1994, 8); // the modes are the chip's now
    EXPECT_EQ(Events(), Wr(kDev, 0x46, 0x80));
    sheet->ClickButton(IDC_SHEET_CANCEL);
}

// Register 0x01: bit 0 luma, bit 1 chroma (1 = under the AGC); the
// QMD6650 has one mode for both, in bit 0.
const CRgbCase kCases[] = {
    {"QMD6634_SCART_chroma", &Qmd6634Personality, 2, 0xCD, 0x03, "S B8a 01a 01a P S B8a 46a 90a P"},
    {"QMD6650_SCART_RGB", &Qmd6650Personality, 8, 0xC2, 0x03, "S B8a 01a 02a P S B8a 46a 90a P"},
    {"QMD6650_VBI_decoder_RGB", &Qmd6650Personality, 8, 0xC0, 0x01, "S B8a 01a 00a P S B8a 46a 90a P"},
};

INSTANTIATE_TEST_SUITE_P(RgbInputs, AfeGainRgbInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CRgbCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace afe_gain_rgb_input_test
