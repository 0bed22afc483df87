// The program started as the user configures it with several chips on one
// bus: each video decoder class with each encoder (the two encoder modules
// and the QME1205) and the QMV9902 at 0x42, the TV tuner module and the
// generic device on the module beside them; and the QMD8804 with the
// QMA7720 at 0xBA, the QME1205 and the QMV9902. Every property sheet of the
// configuration opens from its menu command, shows every page, and after a
// refused read shows them greyed: the bus carries the sheet's own reads and
// not one message more, to any device.
//
// Every decoder sheet is walked in each of its configurations; the sheets
// of the other chips in the first configuration that has them.
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "regedit/MySheet.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/VbiIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/ScriptedStartFixture.h"
#include "support/SheetBusWalk.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dry_run_bus_test {

namespace {

struct CConfiguration {
    std::string name;
    int decoder; // place in the full decoder list; 0: none
    int encoder; // 1 Q447 module, 2 Q449 module, 3 QME1205
    bool digitisers = false; // the QMD8804 at 0xB8 and the QMA7720 at 0xBA
    // Walk the sheets of the chips other than the decoder.
    bool otherSheets = false;
};

void PrintTo(const CConfiguration& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<CConfiguration>& Configurations()
{
    static const std::vector<CConfiguration> configurations = [] {
        static const char* const kDecoders[] = {"QMD4402",  "QMD4417",    "QMD4425", "QMD6631",
                                                "QMD6634",  "QMD6637",    "QMD2281", "QMD2281A",
                                                "QMD2281AM1", "QMD2290", "QMD6650"};
        static const char* const kEncoders[] = {"Q447", "Q449", "QME1205"};
        std::vector<CConfiguration> list;
        for (int encoder = 1; encoder <= 3; ++encoder)
            for (int decoder = 1; decoder <= 11; ++decoder)
                list.push_back({std::string(kDecoders[decoder - 1]) + "_" + kEncoders[encoder - 1], decoder, encoder,
                                false, decoder == 1});
        list.push_back({"QMD8804_QMA7720_QME1205", 0, 3, true, true});
        return list;
    }();
    return configurations;
}

class DryRunBusTest : public ScriptedStartTest, public ::testing::WithParamInterface<CConfiguration> {
protected:
    void Start()
    {
        const CConfiguration& c = GetParam();
        AnswerConfig([c](CDialog& d) {
            auto& config = static_cast<CConfigDlg&>(d);
            config.ToggleExtendedMode();
            if (c.decoder != 0) {
                config.ChooseItem(IDC_CONFIG_DECODER_LIST, c.decoder);
                config.ClickItem(IDC_CONFIG_DECODER_B8);
            }
            config.ChooseItem(IDC_CONFIG_ENCODER_LIST, c.encoder);
            config.ClickItem(IDC_CONFIG_ENCODER_ADDR0);
            config.ChooseItem(IDC_CONFIG_QMV9902_LIST, 1);
            config.ClickItem(IDC_CONFIG_QMV9902_42);
            if (c.digitisers) {
                config.ChooseItem(IDC_CONFIG_QMD8804_LIST, 1);
                config.ClickItem(IDC_CONFIG_QMD8804_B8);
                config.ChooseItem(IDC_CONFIG_QMA7720_LIST, 1);
                config.ClickItem(IDC_CONFIG_QMA7720_BA);
            }
            config.CheckDlgButton(IDC_CONFIG_SYSTEM_TEST, 0);
        });
        board.SetFollowsConfiguration(true);
        if (c.decoder != 0)
            test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
        frame.SetCommandTarget([this](int command) { view.OnCommand(command); });
        view.OnInitialUpdate();
        // The polling worker's passes (status reads, the encoder's output
        // format) are its own traffic, not the sheets'.
        view.SetRealTimePolling(0);
    }

    CMainFrame frame;
    CLumbraView view{frame};
};

TEST_P(DryRunBusTest, SheetsSendNothingBeyondTheirOwnReads)
{
    Start();
    CDeviceManager* manager = view.GetDeviceManager();
    ASSERT_NE(manager, nullptr);
    std::set<DWORD> families;
    int sheets = 0;
    for (DWORD slot = 0; slot < std::size(ID_PROPSHEET_DEV); ++slot) {
        DWORD family = 0;
        DWORD chip = 0;
        if (manager->IsSlotUsed(slot))
            families.insert(manager->GetDevice(slot)->GetFamily());
        CMySheet* sheet = manager->IsSlotUsed(slot) ? manager->GetPropSheet(slot, &family, &chip) : nullptr;
        if (sheet == nullptr)
            continue;
        if (manager->GetDevice(slot)->GetFamily() != kFamilyVidDec && !GetParam().otherSheets)
            continue;
        SCOPED_TRACE(sheet->GetCaption());
        const CSheetBusWalk walk =
            WalkSheetBus(board, test.ui, *sheet, [&] { frame.OnCommand(ID_PROPSHEET_DEV[slot]); });
        ASSERT_TRUE(sheet->IsOpen());
        EXPECT_GT(walk.ownReads, 0) << "the sheet read its chip";
        std::string examples;
        for (const std::string& example : walk.examples)
            examples += "\n  " + example;
        EXPECT_EQ(walk.beyondOwnReads, 0) << examples;
        sheet->DestroyWindow();
        ++sheets;
    }
    // The configuration built what it names.
    EXPECT_EQ(families.count(kFamilyQMV9902), 1u);
    EXPECT_EQ(families.count(kFamilyVidEnc), 1u);
    EXPECT_EQ(families.count(kFamilyVidDec), GetParam().decoder != 0 ? 1u : 0u);
    EXPECT_GT(sheets, 0);
}

INSTANTIATE_TEST_SUITE_P(Configurations, DryRunBusTest, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<CConfiguration>& info) { return info.param.name; });

} // namespace

} // namespace dry_run_bus_test
