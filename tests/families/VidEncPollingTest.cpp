// Real-time polling drives the QME1205 on the simulated module: the
// auto-switch programs it with the built-in dataset of each standard and
// sampling, and the line-count correction lands in its registers, where
// the sheet shows them. The decoder is the poller's stand-in.
#include "common/BuiltinDatabase.h"
#include "families/VidEncSheet.h"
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

} // namespace
