// A dataset that System Initialization saves keeps every bit the decoder's
// pages write: saved from one QMD6634 and programmed into a fresh one, the
// bits come back, in direct registers and behind the host port.
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "device/DeviceManager.h"
#include "res/CmdFileIds.h"
#include "shell/Persis.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr BYTE kDecoder = 0xB8;

// Bits a page writes: the YUV/BT.656 mode bit (0x03), the luma bit of
// 0x06, the four RTC "Inverted" bits (0x31) and the white-peak bit (0x74).
struct CDirectBits {
    BYTE sub;
    BYTE bits;
};
constexpr CDirectBits kDirect[] = {{0x03, 0x04}, {0x06, 0x20}, {0x31, 0xF0}, {0x74, 0x40}};

// What the AFE Offset page writes: a DAC offset and the high bits of a fine
// offset, at their internal addresses.
struct CIndirectByte {
    std::uint32_t address;
    BYTE value;
};
constexpr CIndirectByte kIndirect[] = {{0xA00018, 0x2A}, {0xA0002D, 0x05}, {0xA0004E, 0xC3}};

class SavedBitsTest : public BusTest {
protected:
    SavedBitsTest()
    {
        test.ClearConfigRows();
        test.config.SetRow(2, kFamilyVidDec, 5, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == kFamilyVidDec ? 0 : -1; });
        Fit();
        manager = std::make_unique<CDeviceManager>(test.config);
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        BusTest::TearDown();
    }
    // A QMD6634 as it comes out of reset.
    void Fit()
    {
        model = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDecoder, model);
    }

    std::shared_ptr<CSimDecoder> model;
    std::unique_ptr<CDeviceManager> manager;
    CSaveSettings dialog;
};

TEST_F(SavedBitsTest, BitsThePagesWriteComeBackFromASavedDataset)
{
    for (const CDirectBits& d : kDirect)
        model->Poke(d.sub, static_cast<BYTE>(model->Peek(d.sub) | d.bits));
    for (const CIndirectByte& i : kIndirect)
        model->PokeMemory(i.address, {i.value});

    std::ofstream(test.Path("init.cmd")) << "// saved settings\n";
    CPersis().SaveLastCommandFile(test.Path("init.cmd"), "", 0);
    dialog.UseDeviceManager(manager.get());
    dialog.RestoreLastCommandFile();
    ASSERT_TRUE(dialog.Create());
    test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
        d.TypeText(IDC_SAVE_DESCRIPTION, "pages");
        d.ClickItem(IDOK); // registers off their defaults only
    });
    dialog.ClickItem(IDC_INIT_APPEND);
    ASSERT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 0), " 1 = pages");

    Fit();
    dialog.ChooseItem(IDC_INIT_DATASETS, 0);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    for (const CDirectBits& d : kDirect)
        EXPECT_EQ(model->Peek(d.sub) & d.bits, d.bits) << std::hex << int{d.sub};
    for (const CIndirectByte& i : kIndirect)
        EXPECT_EQ(model->PeekMemory(i.address), i.value) << std::hex << i.address;
}

} // namespace
