// A dataset that System Initialization saves keeps every bit the decoder's
// pages write: saved from one QMD6634 and programmed into a fresh one, the
// bits come back, in direct registers and behind the host port. And a saved
// dataset is the same bytes under a German desktop's locale.
#include "cmdfile/SaveSettings.h"
#include "common/DialogTemplate.h"
#include "device/DeviceManager.h"
#include "platform/NumberLocale.h"
#include "res/CmdFileIds.h"
#include "shell/Persis.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "support/BusFixture.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

// A namespace of its own: the file compiles in a batch with others.
namespace saved_dataset_test {

namespace {

constexpr BYTE kDecoder = 0xB8;

// Bits a page writes: the YUV/BT.656 mode bit (0x03), the luma bit of
// 0x06, the four RTC "Inverted" bits (0x31) and the white-peak bit (0x74).
struct CDirectBits {
    BYTE sub;
    BYTE bits;
};
constexpr CDirectBits kDirect[] = {{0x03, 0x04}, {0x06, 0x20}, {0x31, 0xF0}, {0x74, 0x40}};

// What the AFE Offset page writes: DAC offsets and fine offsets, at their
// internal addresses.
struct CIndirectByte {
    std::uint32_t address;
    BYTE value;
};
constexpr CIndirectByte kIndirect[] = {{0xA00018, 0x2A}, {0xA0002D, 0x05}, {0xA0004E, 0xC3}};

class SavedDatasetTest : public BusTest {
protected:
    SavedDatasetTest()
    {
        test.ClearConfigRows();
        test.config.SetRow(2, kFamilyVidDec, 5, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == kFamilyVidDec ? 0 : -1; });
        Fit();
        manager = std::make_unique<CDeviceManager>(test.config);
        dialog.UseDeviceManager(manager.get());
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
    // The registers the pages leave: bits and offsets off their defaults.
    void WriteAsThePagesDo()
    {
        for (const CDirectBits& d : kDirect)
            model->Poke(d.sub, static_cast<BYTE>(model->Peek(d.sub) | d.bits));
        for (const CIndirectByte& i : kIndirect)
            model->PokeMemory(i.address, {i.value});
    }
    // System Initialization open on a command file of its own name; APPEND
    // saves the registers off their defaults as dataset "pages".
    void SaveInto(const std::string& name)
    {
        dialog.DestroyWindow();
        std::ofstream(test.Path(name)) << "// saved settings\n";
        CPersis().SaveLastCommandFile(test.Path(name), "", 0);
        dialog.RestoreLastCommandFile();
        ASSERT_TRUE(dialog.Create());
        test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
            d.TypeText(IDC_SAVE_DESCRIPTION, "pages");
            d.ClickItem(IDOK);
        });
        dialog.ClickItem(IDC_INIT_APPEND);
        ASSERT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 0), " 1 = pages");
    }

    std::shared_ptr<CSimDecoder> model;
    std::unique_ptr<CDeviceManager> manager;
    CSaveSettings dialog;
};

TEST_F(SavedDatasetTest, BitsThePagesWriteComeBackFromASavedDataset)
{
    WriteAsThePagesDo();
    SaveInto("init.cmd");
    Fit();
    dialog.ChooseItem(IDC_INIT_DATASETS, 0);
    dialog.ClickItem(IDC_INIT_PROGRAM);
    for (const CDirectBits& d : kDirect)
        EXPECT_EQ(model->Peek(d.sub) & d.bits, d.bits) << std::hex << int{d.sub};
    for (const CIndirectByte& i : kIndirect)
        EXPECT_EQ(model->PeekMemory(i.address), i.value) << std::hex << i.address;
}

TEST_F(SavedDatasetTest, ASavedDatasetIsTheSameBytesUnderADecimalCommaLocale)
{
    WriteAsThePagesDo();
    SaveInto("c.cmd");
    {
        const CDecimalCommaLocale german;
        ASSERT_TRUE(german.IsSet());
        UseCNumberConventions();
        SaveInto("german.cmd");
    }
    const std::string saved = ReadWholeFile(test.Path("c.cmd"));
    EXPECT_NE(saved.find("WR_IND,VID_DEC,0x01,0x00A0004E,0xC3 // FINE_OFFSET_PR_R0"), std::string::npos) << saved;
    EXPECT_EQ(ReadWholeFile(test.Path("german.cmd")), saved);
}

} // namespace

} // namespace saved_dataset_test
