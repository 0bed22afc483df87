// The older decoders' nine-page sheet on the simulated module: what the
// pages show of the chip's registers and the bytes an apply sends.
#include "chips/QMD4402.h"
#include "chips/QMD4417.h"
#include "chips/QMD4425.h"
#include "chips/QMD6631.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecSheet.h"
#include "device/ChipClasses.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimOlderDecoders.h"
#include "support/DecoderSheetFixture.h"

#include <gtest/gtest.h>

#include <memory>

// A namespace of its own: the file compiles in a batch with others.
namespace older_decoder_pages_test {

namespace {

constexpr BYTE kDev = 0xB8;

std::string W(BYTE sub, BYTE value)
{
    return Wr(kDev, sub, value);
}

using OlderDecoderPagesTest = DecoderChipSheetTest<CQMD4402>;

TEST_F(OlderDecoderPagesTest, EveryChipOpensNineTabsAndAnApplyOfNothingSendsNothing)
{
    for (int chip = 1; chip <= 4; ++chip) {
        SCOPED_TRACE(chip);
        device.reset();
        if (chip == 1)
            Build<CQMD4402>(1, "QMD4402PFP", Qmd4402Personality());
        else if (chip == 2)
            Build<CQMD4417>(2, "QMD4417CPFP", Qmd4417Personality());
        else if (chip == 3)
            Build<CQMD4425>(3, "QMD4425", Qmd4425Personality());
        else
            Build<CQMD6631>(4, "QMD6631PFP", Qmd6631Personality());
        // The QMD4402 writes composite input 1 with every apply.
        model->Poke(0x00, 0x02);
        // With 0x02 already at 0x00, the input write of the QMD4402 finds the register as it wants
        // it and sends nothing. A fatal failure inside the helper would only leave the helper; the
        // macro ends this test too.
        ASSERT_NO_FATAL_FAILURE(ExpectEveryPageAppliesNothing(9));
    }
}

TEST_F(OlderDecoderPagesTest, Qmd4402HidesWhatItLacks)
{
    Build<CQMD4402>(1, "QMD4402PFP", Qmd4402Personality());
    CVidDecPage& analog = Open(1);
    EXPECT_EQ(analog.GetCount(1033), 1);
    EXPECT_EQ(analog.GetItemText(1033, 0), "Composite Video 1");
    EXPECT_TRUE(analog.IsDlgItemVisible(1384));
    Close();
    CVidDecPage& agc = Open(2);
    EXPECT_FALSE(agc.IsDlgItemVisible(1038));
    Close();
    CVidDecPage& chroma = Open(3);
    EXPECT_EQ(chroma.GetCount(1042), 8);
    Close();
    CVidDecPage& sync = Open(5);
    // 1032 and 1034 are the crop spins, for which the QMD4402 has neither the registers nor a
    // conversion.
    for (int id : {1685, 1032, 1034, 1675, 1679, 1745})
        EXPECT_FALSE(sync.IsDlgItemVisible(id)) << id;
    Close();
    CVidDecPage& status = Open(8);
    EXPECT_EQ(status.GetDlgItemText(1706), "Firmware Version");
    EXPECT_EQ(status.GetDlgItemText(1703), "1.02 ");
    EXPECT_EQ(status.GetDlgItemText(1711), "44");
}

TEST_F(OlderDecoderPagesTest, Qmd4425InputCombAndCrop)
{
    Build<CQMD4425>(3, "QMD4425", Qmd4425Personality());
    model->Poke(0x00, 0x02);
    CVidDecPage& analog = Open(1);
    EXPECT_EQ(analog.GetCount(1033), 5);
    EXPECT_EQ(analog.GetCurSel(1033), 0);
    analog.ChooseItem(1033, 3); // S-Video
    Apply();
    // The input selection is spread over two registers, so one choice costs two writes: 0x02 is
    // cleared at 0x00 and bit 0 is set at 0x20.
    EXPECT_EQ(Events(), Join({W(0x00, 0x00), W(0x20, 0x01)}));
    Close();

    // The registers are poked while the sheet is closed, so that the next Open shows them. 0x90
    // puts 9 in field 15, the upper four bits of 0x1B; choosing entry 1 turns it into 8, hence the
    // 0x80 sent.
    model->Poke(0x1A, 0x08);
    model->Poke(0x1B, 0x90);
    CVidDecPage& chroma = Open(3);
    EXPECT_EQ(chroma.GetCount(1042), 14);
    EXPECT_EQ(chroma.GetCurSel(1042), 7);
    chroma.ChooseItem(1042, 1); // fixed 2-line: 13 = 0, 14 = 1, 15 = 8
    Apply();
    EXPECT_EQ(Events(), Join({W(0x1A, 0x04), W(0x1B, 0x80)}));
    Close();

    // Crop start 0 is position 512, value 0; crop stop 1023 is 511, -1.
    model->Poke(0x11, 0x00);
    model->Poke(0x12, 0x00);
    // A crop value is ten bits of two's complement, the upper eight in the first register and the
    // lower two in the second: 0xFF and 0x03 make 0x3FF, which is -1. The position is the value
    // plus 512, so 511.
    model->Poke(0x13, 0xFF);
    model->Poke(0x14, 0x03);
    CVidDecPage& sync = Open(5);
    EXPECT_TRUE(sync.IsDlgItemVisible(1685));
    EXPECT_EQ(sync.GetPos(1032), 512);
    EXPECT_EQ(sync.GetDlgItemText(1031), "0");
    EXPECT_EQ(sync.GetPos(1034), 511);
    EXPECT_EQ(sync.GetDlgItemText(1033), "-1");
    sync.ClickItem(1685);
    Apply();
    // Only field 79, bit 2 of 0x12, has changed; the untouched crop values send nothing.
    EXPECT_EQ(Events(), W(0x12, 0x04));
}

TEST_F(OlderDecoderPagesTest, Qmd6631SynchronizationPage)
{
    Build<CQMD6631>(4, "QMD6631PFP", Qmd6631Personality());
    // 0x81 is -1 in sign and magnitude and shows at position 126, since 127 stands for zero.
    // Position 0 is -127, which goes back to the chip as 0xFF.
    model->Poke(0x18, 0x81);
    model->Poke(0x19, 0x80);
    model->Poke(0x15, 0x01);
    CVidDecPage& sync = Open(5);
    EXPECT_FALSE(sync.IsDlgItemVisible(1688)); // "RTC 1"
    EXPECT_TRUE(sync.IsDlgItemVisible(1679));
    EXPECT_EQ(sync.GetPos(1016), 126);
    EXPECT_EQ(sync.GetDlgItemText(1017), "-1");
    EXPECT_EQ(sync.GetDlgItemText(1019), "0");
    EXPECT_EQ(sync.Value(1675), 1);
    sync.SetPos(1016, 0);
    // 1675 starts at 1 from the value poked at 0x15, so the click clears it and 0x00 is sent.
    sync.ClickItem(1675); // "BV GLCO"
    Apply();
    // 0x80 at 0x19, a negative zero, showed 0 and stays as the chip holds it.
    EXPECT_EQ(Events(), Join({W(0x15, 0x00), W(0x18, 0xFF)}));
    Close();

    CVidDecPage& analog = Open(1);
    EXPECT_TRUE(analog.IsDlgItemVisible(1985));
}

} // namespace

} // namespace older_decoder_pages_test
