// Real-time polling drives the QME1205 on the simulated module: the
// auto-switch programs it with the built-in dataset of each standard and
// sampling, and the line-count correction lands in its registers, where
// the sheet shows them. The decoder is the poller's stand-in.
#include "common/BuiltinDatabase.h"
#include "families/VidEncSheet.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "res/EncoderIds.h"
#include "res/RegEditIds.h"
#include "sim/SimQme1205.h"
#include "vbi/PollerFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr DWORD kJob1[] = {1};
constexpr DWORD kJob2[] = {1, 0};

DWORD Le(const BYTE* p, int bytes)
{
    DWORD value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// The encoder registers built-in dataset `index` leaves, record by record.
std::map<BYTE, BYTE> DatasetRegisters(int index)
{
    const std::vector<BYTE>& db = BuiltinDatabase();
    const BYTE* ds = db.data() + Le(db.data() + 5 + 4 * index, 4);
    const BYTE* record = ds + 153;
    std::map<BYTE, BYTE> regs;
    for (DWORD r = 0; r < Le(ds + 151, 2); ++r) {
        const DWORD length = Le(record, 4);
        for (DWORD i = 11; i < length; ++i)
            regs[static_cast<BYTE>(record[10] + i - 11)] = record[i];
        record += length;
    }
    return regs;
}

class VidEncPollingTest : public BusTest {
protected:
    VidEncPollingTest()
    {
        test.ClearConfigRows().SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, 0x40);
        encoderChip = std::make_shared<CSimQme1205>(test.clock);
        board.Attach(0x40, encoderChip);
        manager = std::make_unique<CPollManager>(test.config); // the QME1205 in slot 0
        decoder = manager->Place<CPollDecoder>(1, kFamilyVidDec, 5, log);
        test.config.SetFamilySlotLookup([this](int familyCode) {
            DWORD slot = 0;
            return manager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
        });
        dialog = std::make_unique<CRealTimePollingDlg>(manager.get());
        manager->GetVbiFifoData()->SetPollingDlg(dialog.get());
        sheet = dynamic_cast<CVidEncSheet*>(manager->GetPropSheet(0, &family, &chip));
    }
    void TearDown() override
    {
        manager->StopPollWorker();
        test.config.SetFamilySlotLookup({});
        manager.reset();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    CDatasetPoller& Poller() { return *manager->GetVbiFifoData(); }

    CPollLog log;
    std::shared_ptr<CSimQme1205> encoderChip;
    std::unique_ptr<CPollManager> manager;
    std::unique_ptr<CRealTimePollingDlg> dialog;
    CPollDecoder* decoder = nullptr;
    CVidEncSheet* sheet = nullptr;
    DWORD family = 0, chip = 0;
};

TEST_F(VidEncPollingTest, EachStandardLeavesItsDatasetAndTheSheetShowsItsRates)
{
    ASSERT_NE(sheet, nullptr);
    sheet->CreateModeless();
    CVidEncDigitalInputPage& page = sheet->DigitalInputPage();
    const struct {
        BYTE standard, sampling;
        int fieldRate, samplingRate; // the combo indexes: 50 Hz / 60 Hz, ITU-R BT.601 / Square Pixel
    } cases[] = {
        {1, 1, 1, 0}, {1, 2, 1, 1}, {2, 1, 0, 0}, {2, 2, 0, 1}, {3, 1, 1, 0}, {3, 2, 1, 1},
        {4, 1, 0, 0}, {4, 2, 0, 1}, {5, 1, 1, 0}, {5, 2, 1, 1}, {6, 1, 0, 0}, {6, 2, 0, 1},
    };
    for (const auto& c : cases) {
        const int index = CDatasetPoller::GetDatasetIndex(c.standard, c.sampling);
        SCOPED_TRACE(index);
        decoder->standard = c.standard;
        decoder->sampling = c.sampling;
        Poller().PollVideoStandard(kJob1, 1);
        const std::map<BYTE, BYTE> expected = DatasetRegisters(index);
        ASSERT_EQ(expected.size(), 100u); // 0x3A to 0x9D, 0x61 twice for M-PAL and Combination-N
        for (const auto& [sub, value] : expected)
            EXPECT_EQ(encoderChip->GetRegister(sub), value) << std::hex << int(sub);
        page.ClickItem(IDC_READ_ALL);
        EXPECT_EQ(page.GetCurSel(IDC_DI_FIELD_RATE), c.fieldRate);
        EXPECT_EQ(page.GetCurSel(IDC_DI_SAMPLING_RATE), c.samplingRate);
    }
    EXPECT_EQ(DatasetRegisters(4).at(0x61), 0x25); // the second record wins
    EXPECT_EQ(DatasetRegisters(6).at(0x61), 0x06);
}

TEST_F(VidEncPollingTest, ALineCountCorrectionShowsAsHalfLinesPerField)
{
    ASSERT_NE(sheet, nullptr);
    encoderChip->SetRegister(0x7D, 0x30);
    sheet->CreateModeless();
    sheet->SetActivePage(CVidEncSyncPage::kPageIndex);
    CVidEncSyncPage& page = sheet->SyncPage();
    decoder->lineCount = 625;
    Poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0");
    EXPECT_EQ(encoderChip->GetRegister(0x7A), 0x70);
    EXPECT_EQ(encoderChip->GetRegister(0x7D), 0x32);
    page.ClickItem(IDC_READ_ALL);
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_HALF_LINES), "624");
    EXPECT_EQ(page.GetDlgItemText(IDC_SY_FIRST_LINE), "256"); // bit 8 kept
}

// The QMD6634 decoder class and the QME1205 as the configuration builds
// them, each on its model: the decoder's own reads of the PAL source it
// sees program the encoder, and the 627 lines it measures (two more than
// the dataset's 625) land in the encoder after the dataset.
class VidEncDecoderPollingTest : public BusTest {};

TEST_F(VidEncDecoderPollingTest, TheQmd6634DrivesTheQme1205ThroughThePollJobs)
{
    test.ClearConfigRows();
    test.config.SetRow(kDecoderRow, kFamilyVidDec, 5, 0xB8);
    test.config.SetRow(kEncoderRow, kFamilyVidEnc, 3, kEncoderAddress);
    FollowConfiguration(board, test.config);
    auto source = std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xB8));
    auto encoderChip = std::dynamic_pointer_cast<CSimQme1205>(board.SlaveAt(kEncoderAddress));
    ASSERT_TRUE(source && encoderChip);
    source->SetSignal({.standard = 2, .lines = 627, .locked = true});

    CDeviceManager manager(test.config);
    test.config.SetFamilySlotLookup([&manager](int familyCode) {
        DWORD slot = 0;
        return manager.FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
    });
    CRealTimePollingDlg dialog(&manager);
    manager.GetVbiFifoData()->SetPollingDlg(&dialog);
    dialog.EnablePolling(1, true);
    dialog.EnablePolling(2, true);
    const DWORD decoderSlot[] = {0};
    const DWORD bothSlots[] = {0, 1};
    manager.RunPollJobs(1, decoderSlot, 1);
    manager.RunPollJobs(2, bothSlots, 2);

    const std::map<BYTE, BYTE> pal = DatasetRegisters(CDatasetPoller::GetDatasetIndex(2, 1));
    for (const auto& [sub, value] : pal) {
        if (sub != 0x7A && sub != 0x7D) { // the line count follows the dataset
            EXPECT_EQ(encoderChip->GetRegister(sub), value) << std::hex << int(sub);
        }
    }
    EXPECT_EQ(pal.at(0x7A), 0x70);
    EXPECT_EQ(encoderChip->GetRegister(0x7A), 0x72);
    EXPECT_EQ(encoderChip->GetRegister(0x7D), (pal.at(0x7D) & 0xFC) | 0x02);

    DWORD family = 0, chip = 0;
    auto* sheet = dynamic_cast<CVidEncSheet*>(manager.GetPropSheet(1, &family, &chip));
    ASSERT_NE(sheet, nullptr);
    sheet->CreateModeless();
    EXPECT_EQ(sheet->DigitalInputPage().GetCurSel(IDC_DI_FIELD_RATE), 0); // 50 Hz
    sheet->SetActivePage(CVidEncSyncPage::kPageIndex);
    EXPECT_EQ(sheet->SyncPage().GetDlgItemText(IDC_SY_HALF_LINES), "626");
    manager.StopPollWorker();
    test.config.SetFamilySlotLookup({});
}

} // namespace
