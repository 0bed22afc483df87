// Which registers of the older decoders and the QMD2281 a dataset that
// System Initialization saves holds: an interrupt or input register a page
// writes is saved; the teletext FIFO's RAM test, which no page writes, is
// not, since replaying it would disturb the chip. A dataset saved before
// with such a line still loads and programs.
#include "cmdfile/SaveSettings.h"
#include "device/DeviceManager.h"
#include "res/CmdFileIds.h"
#include "shell/Persis.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace saved_register_choice_test {

namespace {

constexpr BYTE kDecoder = 0xB8;

class SavedRegisterChoiceTest : public BusTest {
protected:
    void TearDown() override
    {
        dialog.DestroyWindow();
        manager.reset();
        BusTest::TearDown();
    }
    // The decoder `chip` of the video-decoder family at 0xB8, as the device
    // manager builds it over its model.
    void Configure(int chip)
    {
        dialog.DestroyWindow();
        manager.reset();
        test.ClearConfigRows().SetRow(2, kFamilyVidDec, chip, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == kFamilyVidDec ? 0 : -1; });
        FollowConfiguration(board, test.config);
        manager = std::make_unique<CDeviceManager>(test.config);
        dialog.UseDeviceManager(manager.get());
    }
    CSimDecoder& Model() { return dynamic_cast<CSimDecoder&>(*board.SlaveAt(kDecoder)); }
    // System Initialization opened on `text` as the last command file.
    void OpenOn(const std::string& text)
    {
        std::ofstream(test.Path("init.cmd")) << text;
        CPersis().SaveLastCommandFile(test.Path("init.cmd"), "", 0);
        dialog.RestoreLastCommandFile();
        ASSERT_TRUE(dialog.Create());
    }
    // APPEND with "All Registers": the saved file's lines.
    std::vector<std::string> SaveAll()
    {
        OpenOn("// saved settings\n");
        test.ui.AnswerModal(IDD_SAVE_DATASET, IDCANCEL, [](CDialog& d) {
            d.TypeText(IDC_SAVE_DESCRIPTION, "all");
            d.ClickItem(IDC_SAVE_ALL);
            d.ClickItem(IDOK);
        });
        dialog.ClickItem(IDC_INIT_APPEND);
        std::vector<std::string> lines;
        std::istringstream saved(ReadWholeFile(test.Path("init.cmd")));
        for (std::string line; std::getline(saved, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    std::unique_ptr<CDeviceManager> manager;
    CSaveSettings dialog;
};

TEST_F(SavedRegisterChoiceTest, ARamTestNoPageWritesIsLeftOutOfASavedDataset)
{
    const struct {
        const char* what;
        int chip;
        std::vector<std::string> lines; // the saved lines of 0x1D, 0x20, 0xB6 and 0xB7
    } cases[] = {
        {"QMD4402: the input's 0x20 and the FIFO control stay, the RAM test goes",
         1,
         {"WR_REG,VID_DEC,0x01,0x20,0x21 // Video Input Src 2", "WR_REG,VID_DEC,0x01,0xB6,0x5A // TTX FIFO Control"}},
        {"QMD4417: neither the FIFO control nor the RAM test", 2, {"WR_REG,VID_DEC,0x01,0x20,0x21 // Video Input Src 2"}},
        {"QMD2281: the Macrovision page's interrupt enable stays, and 0xB6 and 0xB7 are filter masks", 7,
         {"WR_REG,VID_DEC,0x01,0x1D,0x40 // Interrupt Enable B", "WR_REG,VID_DEC,0x01,0x20,0x21 // VDP Gain",
          "WR_REG,VID_DEC,0x01,0xB6,0x5A // TTX Filter 2 Mask 1",
          "WR_REG,VID_DEC,0x01,0xB7,0xA5 // TTX Filter 2 Mask 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Configure(c.chip));
        for (const auto& [sub, value] : {std::pair<BYTE, BYTE>{0x1D, 0x40}, {0x20, 0x21}, {0xB6, 0x5A}, {0xB7, 0xA5}})
            Model().Poke(sub, value);
        std::vector<std::string> found;
        for (const std::string& line : SaveAll())
            for (const char* sub : {",0x1D,", ",0x20,", ",0xB6,", ",0xB7,"})
                if (line.rfind("WR_REG,VID_DEC,0x01", 0) == 0 && line.find(sub) == 19)
                    found.push_back(line);
        EXPECT_EQ(found, c.lines);
    }
}

TEST_F(SavedRegisterChoiceTest, ADatasetSavedWithTheRamTestStillLoadsAndPrograms)
{
    for (int chip : {1, 2}) {
        SCOPED_TRACE(chip);
        ASSERT_NO_FATAL_FAILURE(Configure(chip));
        ASSERT_NO_FATAL_FAILURE(OpenOn("BEGIN_DATASET\nDATASET_NAME,\"older\"\n"
                                       "WR_REG,VID_DEC,0x01,0xB6,0x5A // TTX FIFO Control\n"
                                       "WR_REG,VID_DEC,0x01,0xB7,0xA5 // TTX FIFO RAM Test\n"
                                       "END_DATASET\n"));
        EXPECT_EQ(dialog.GetItemText(IDC_INIT_DATASETS, 0), " 1 = older");
        Events();
        dialog.ClickItem(IDC_INIT_PROGRAM);
        EXPECT_EQ(Events(), "S B8a B6a 5Aa P S B8a B7a A5a P");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_INIT_STATUS), "Ready");
    }
}

} // namespace

} // namespace saved_register_choice_test
