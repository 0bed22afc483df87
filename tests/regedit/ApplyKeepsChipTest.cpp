// Every sheet of every chip class on the simulated module, with the chip
// holding its reset values and with random register contents (values no
// list or range shows among them): every page, opened and applied with
// nothing changed, writes no register and shows no message.
#include "decoder/VidDec3DYCNRPage.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "families/QMA7720.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimQuadDecoder.h"
#include "sim/SimRegisterChip.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

struct CChipCase {
    const char* name;
    DWORD family;
    DWORD chip;
    BYTE address;
    bool dvbBoard = false; // the digitiser's board
};

const CChipCase kChips[] = {
    {"QMD4402", kFamilyVidDec, 1, 0xB8},
    {"QMD4417", kFamilyVidDec, 2, 0xB8},
    {"QMD4425", kFamilyVidDec, 3, 0xB8},
    {"QMD6631", kFamilyVidDec, 4, 0xB8},
    {"QMD6634", kFamilyVidDec, 5, 0xB8},
    {"QMD6637", kFamilyVidDec, 6, 0xB8},
    {"QMD2281", kFamilyVidDec, 7, 0xB8},
    {"QMD2281A", kFamilyVidDec, 8, 0xB8},
    {"QMD2281AM1", kFamilyVidDec, 9, 0xB8},
    {"QMD2290", kFamilyVidDec, 10, 0xB8},
    {"QMD6650", kFamilyVidDec, 11, 0xB8},
    {"QME1205", kFamilyVidEnc, 3, 0x40},
    {"QMV9902", kFamilyQMV9902, 1, 0x40},
    {"QMA7720", kFamilyQMA7720, 1, 0xB8},
    {"QMA7720 DVB", kFamilyQMA7720, 1, 0xB8, true},
    {"QMD8804", kFamilyQMD8804, 1, 0xB8},
};

void PrintTo(const CChipCase& chip, std::ostream* out)
{
    *out << chip.name;
}

// 0: the chip's reset values; others seed the random contents.
constexpr unsigned kSeeds[] = {0, 1, 2, 3};

// Write transactions in a bus trace: the address byte with R/W clear and at
// least one data byte after the sub-address.
std::vector<std::string> Writes(const std::string& events)
{
    std::vector<std::string> writes;
    const std::regex write("S ([0-9A-F][02468ACE])a ([0-9A-F]{2})a( [0-9A-F]{2}[an])+ P");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), write); it != std::sregex_iterator(); ++it)
        writes.push_back(it->str());
    return writes;
}

void FillRegisters(CSimSlave& slave, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    if (auto* decoder = dynamic_cast<CSimDecoder*>(&slave)) {
        for (int sub = 0; sub < 256; ++sub)
            decoder->Poke(static_cast<BYTE>(sub), static_cast<BYTE>(byte(random)));
    } else if (auto* quad = dynamic_cast<CSimQuadDecoder*>(&slave)) {
        for (int channel = 0; channel < CSimQuadDecoder::kChannels; ++channel)
            FillRegisters(quad->Channel<CSimSlave>(channel), random);
    } else if (auto* file = dynamic_cast<CSimRegisterChip*>(&slave)) {
        for (int sub = 0; sub < 256; ++sub)
            file->SetRegister(static_cast<BYTE>(sub), static_cast<BYTE>(byte(random)));
    }
}

// The manager, where a test puts a device of its own making.
// A register as the chip holds it.
void Hold(CSimSlave& slave, BYTE sub, BYTE value)
{
    if (auto* decoder = dynamic_cast<CSimDecoder*>(&slave))
        decoder->Poke(sub, value);
    else if (auto* file = dynamic_cast<CSimRegisterChip*>(&slave))
        file->SetRegister(sub, value);
}

class CPlacingManager : public CDeviceManager {
public:
    using CDeviceManager::CDeviceManager;
    using CDeviceManager::PlaceDevice;
};

class ApplyKeepsChipTest : public BusTest, public ::testing::WithParamInterface<CChipCase> {
protected:
    void TearDown() override
    {
        manager.reset();
        BusTest::TearDown();
    }

    // The device as the device manager builds it, over the chip's model
    // holding its reset values (seed 0) or random contents.
    void Build(const CChipCase& chip, unsigned seed)
    {
        manager.reset();
        test.ClearConfigRows().SetRow(2, static_cast<int>(chip.family), static_cast<int>(chip.chip), chip.address);
        FollowConfiguration(board, test.config);
        if (seed != 0) {
            std::mt19937 random(seed);
            FillRegisters(*board.SlaveAt(chip.address), random);
        }
        manager = std::make_unique<CPlacingManager>(test.config);
        if (chip.dvbBoard) {
            auto digitiser = std::make_unique<CQMA7720>(0, chip.family, chip.chip, chip.address, CQMA7720::kPartName,
                                                        CQMA7720Options{true, false});
            digitiser->SetLabel("(0xB8)");
            digitiser->CreateRegMapPage(manager.get(), 0);
            digitiser->CreateDataXfers();
            RunFamilySetUp(*digitiser);
            manager->PlaceDevice(0, std::move(digitiser));
        }
        DWORD family = 0;
        DWORD number = 0;
        sheet = manager->GetPropSheet(0, &family, &number);
        ASSERT_NE(sheet, nullptr);
        Events();
    }

    // Every page shown and applied as it stands: what the bus saw of writes
    // and the texts shown, page by page.
    std::vector<std::string> ApplyEveryPageUnchanged()
    {
        std::vector<std::string> faults;
        sheet->CreateModeless();
        for (DWORD page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(static_cast<int>(page));
            Events();
            const std::size_t shown = test.ui.ShownSoFar().size();
            sheet->ClickButton(IDC_SHEET_APPLY);
            const std::string caption = sheet->GetPageByIndex(page)->GetCaption();
            for (const std::string& write : Writes(Events()))
                faults.push_back(caption + ": " + write);
            const auto texts = test.ui.TextsSoFar();
            for (std::size_t i = shown; i < texts.size(); ++i)
                faults.push_back(caption + ": shows \"" + texts[i] + "\"");
        }
        sheet->ClickButton(IDC_SHEET_CANCEL);
        return faults;
    }

    // The sheet opened on the page whose template holds the control.
    CMyPage* ShowPageWith(int control)
    {
        sheet->CreateModeless();
        for (DWORD i = 0; i < sheet->GetPageCount(); ++i) {
            CMyPage* page = sheet->GetPageByIndex(i);
            for (const CControlDef& item : page->Template().controls) {
                if (item.id == control) {
                    sheet->SetActivePage(static_cast<int>(i));
                    Events();
                    return page;
                }
            }
        }
        return nullptr;
    }

    CMainFrame frame;
    CLumbraView view{frame};
    std::unique_ptr<CPlacingManager> manager;
    CMySheet* sheet = nullptr;
};

TEST_P(ApplyKeepsChipTest, AnApplyWithNothingChangedWritesNothingAndShowsNothing)
{
    test.ui.AnswerTheRestByDefault();
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(Build(GetParam(), seed));
        EXPECT_EQ(ApplyEveryPageUnchanged(), std::vector<std::string>{});
    }
}

// Values a page cannot show, or shows as another code, stay on the chip
// when the user changes something else, or nothing.
TEST_F(ApplyKeepsChipTest, ValuesThePagesCannotShowStayOnTheChip)
{
    enum class Act { Apply, Click, StepUp, ChooseApply, Drag };
    const struct {
        const char* what;
        CChipCase chip;
        std::vector<std::pair<BYTE, BYTE>> held;
        int control; // the page is the one with this control
        Act act;
        const char* sent;
        int to = 0; // the entry chosen, the position dragged to
    } cases[] = {
        {"Output Control list 1007 over field 34 = 2", kChips[0], {{0x0D, 0x10}}, 1007, Act::Apply, ""},
        {"AFE fine gain codes below 1024, an apply on another page", kChips[4],
         {{0x4A, 0x01}, {0x4B, 0x00}, {0x4C, 0x02}, {0x4D, 0x00}, {0x4E, 0x03}, {0x4F, 0x00}, {0x50, 0x04},
          {0x51, 0x00}},
         1601, Act::Apply, ""},
        {"3DNR with Auto firmware: 497 = 498 = 1 (and E0, E8-EA)", kChips[10],
         {{0x70, 0x02}, {0x71, 0x10}, {0x0D, 0x60}}, CVidDec3DYCNRPage::k3DNR,
         Act::Apply, ""},
        {"DAC input format 5, a click on HS_IN polarity", kChips[12], {{0x1C, 0x05}}, 1207, Act::Click,
         "S 40a 82a 01a P"},
        {"Encoder S-Video chroma delay 6, a Blank Level step", kChips[11], {{0x60, 0x06}}, 1121, Act::StepUp,
         "S 40a 5Ea 01a P"},
        // HS/CS and VS/VBLK: an enable under a function other than 2 shows
        // as another entry, which stores the enable clear (0x32 and 0x36 as
        // the random contents of seeds 1 and 3 hold them).
        {"GPIO HS/CS enable under function 0", kChips[4], {{0x32, 0xE5}, {0x36, 0x09}}, 1852, Act::Apply, ""},
        {"GPIO HS/CS and VS/VBLK enables under functions 3 and 0", kChips[5], {{0x32, 0xC7}, {0x36, 0x38}}, 1852,
         Act::Apply, ""},
        {"QMD6650 GPIO enables under functions 3 and 0", kChips[10], {{0x32, 0xC7}, {0x36, 0x38}}, 1852, Act::Apply,
         ""},
        {"GPIO C_0 chosen Logic 0 beside those enables", kChips[4], {{0x32, 0xC7}, {0x36, 0x39}}, 1852,
         Act::ChooseApply, "S B8a 36a 38a P", 0},
        // The QMD6634 line's delay box takes -8..6; the 4-bit code 7 is
        // delay 7.
        {"QMD6634 luma delay 7", kChips[4], {{0x06, 0x07}}, 1052, Act::Apply, ""},
        {"QMD6637 luma delay 7", kChips[5], {{0x06, 0x47}}, 1052, Act::Apply, ""},
        {"QMD6634 luma delay 7, a brightness drag", kChips[4], {{0x06, 0x07}}, 1029, Act::Drag, "S B8a 09a 81a P",
         0x81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(c.chip, 0));
        for (const auto& [sub, value] : c.held)
            Hold(*board.SlaveAt(c.chip.address), sub, value);
        CMyPage* page = ShowPageWith(c.control);
        ASSERT_NE(page, nullptr);
        const std::size_t shown = test.ui.TextsSoFar().size();
        switch (c.act) {
        case Act::Apply: sheet->ClickButton(IDC_SHEET_APPLY); break;
        case Act::Click: page->ClickItem(c.control); break;
        case Act::StepUp: page->StepUpDown(c.control, 1); break;
        case Act::ChooseApply:
            page->ChooseItem(c.control, c.to);
            sheet->ClickButton(IDC_SHEET_APPLY);
            break;
        case Act::Drag: page->DragSlider(c.control, c.to); break;
        }
        EXPECT_EQ(Events(), c.sent);
        EXPECT_EQ(test.ui.TextsSoFar().size(), shown);
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

// A luma delay the chip holds beyond the QMD6634 line's delay box range
// shows as the chip holds it.
TEST_F(ApplyKeepsChipTest, TheLumaDelayBeyondTheBoxRangeShowsAsTheChipHoldsIt)
{
    for (const CChipCase& chip : {kChips[4], kChips[5]}) {
        SCOPED_TRACE(chip.name);
        ASSERT_NO_FATAL_FAILURE(Build(chip, 0));
        Hold(*board.SlaveAt(chip.address), 0x06, 0x07);
        CMyPage* page = ShowPageWith(CVidDecLumaDataPathPage::kDelayValue);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetDlgItemText(CVidDecLumaDataPathPage::kDelayValue), "7");
        sheet->ClickButton(IDC_SHEET_CANCEL);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChipClass, ApplyKeepsChipTest, ::testing::ValuesIn(kChips),
                         [](const ::testing::TestParamInfo<CChipCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
