// The continuous I2C test window on the simulated module: what one pass puts
// on the bus, the pattern and its masks, the rows of failures and
// miscompares, the end of a run, and the window's buttons by state.
#include "device/DeviceFixture.h"
#include "device/DeviceManager.h"
#include "i2c/ContI2CTestDlg.h"
#include "res/I2CIds.h"
#include "res/ViewMessages.h"
#include "sim/SimFaults.h"
#include "support/UnknownIdWatch.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr BYTE kDev = 0x88;

class CTestManager : public CDeviceManager {
public:
    using CDeviceManager::CDeviceManager;
    CTestDevice* Place(DWORD slot, CTestDevice::MapFn map)
    {
        auto device = ::BuildDevice<CTestDevice>(kFamilyVidEnc, kDev, std::move(map));
        CTestDevice* placed = device.get();
        PlaceDevice(slot, std::move(device));
        return placed;
    }
};

// Registers 0x00 to 0x03 take part in the tests; 0x00 keeps only its low
// nibble when asked.
void FourTestRegisters(CTestDevice& d)
{
    d.Define(0x00, 0x03, 0x83);
}

class ContI2CTestDlgTest : public BusTest {
protected:
    ContI2CTestDlgTest()
    {
        manager.SetViewMessageSink([this](int message) { messages.push_back(message); });
    }
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        BusTest::TearDown();
    }
    // Opens the window on slot 0 and starts a run.
    CContI2CTestDlg& Go()
    {
        dialog.SetDeviceSlot(0);
        EXPECT_TRUE(dialog.Create());
        dialog.ClickItem(IDC_CONT_I2C_GO);
        Events();
        return dialog;
    }
    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < 6; ++column)
            texts.push_back(dialog.GetItemText(IDC_CONT_I2C_LIST, row, column));
        return texts;
    }
    int Rows() { return dialog.GetCount(IDC_CONT_I2C_LIST); }

    CUnknownIdWatch unknownIds;
    std::shared_ptr<CSimRegisterChip> chip = AddChip(kDev);
    CTestManager manager{test.ClearConfigRows()};
    CContI2CTestDlg& dialog = *manager.GetContI2CTestDlg();
    std::vector<int> messages;
};

} // namespace

TEST_F(ContI2CTestDlgTest, OpensStoppedWithItsColumnsAndCounters)
{
    manager.Place(0, FourTestRegisters);
    dialog.SetDeviceSlot(0);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "Continuous I2C Test: ");
    auto* list = qobject_cast<QTreeWidget*>(dialog.GetDlgItem(IDC_CONT_I2C_LIST));
    ASSERT_NE(list, nullptr);
    const std::vector<std::pair<std::string, int>> columns = {
        {"Pass", 45}, {"Index", 45}, {"Addr", 45}, {"Write", 45}, {"Read", 45}, {"Error Type", 200}, {"Time Stamp", 140},
    };
    ASSERT_EQ(list->columnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list->headerItem()->text(i).toStdString(), columns[i].first);
        EXPECT_EQ(list->columnWidth(i), columns[i].second);
    }
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "0");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_ERRORS), "0");
    EXPECT_EQ(dialog.GetState(), CContI2CTestDlg::kStateStopped);
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_GO));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_STOP));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_CLOSE));
    EXPECT_TRUE(dialog.Window()->isVisible());
}

TEST_F(ContI2CTestDlgTest, EchoingRegistersGiveNoRowsWhileThePatternAdvancesAndWraps)
{
    manager.Place(0, FourTestRegisters);
    Go();
    EXPECT_TRUE(dialog.IsRunning());
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_GO));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_STOP));
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_CLOSE));

    EXPECT_FALSE(dialog.RunTestStep());
    EXPECT_EQ(Events(), "S 88a 00a 00a 01a 02a 03a P S 88a 00a P S 89a 00a 01a 02a 03n P");
    EXPECT_FALSE(dialog.RunTestStep());
    EXPECT_EQ(Events(), "S 88a 00a 01a 02a 03a 04a P S 88a 00a P S 89a 01a 02a 03a 04n P");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "8");
    for (int pass = 3; pass <= 255; ++pass)
        ASSERT_FALSE(dialog.RunTestStep());
    Events();
    EXPECT_FALSE(dialog.RunTestStep()); // pass 256 starts at 0xFF
    EXPECT_EQ(Events(), "S 88a 00a FFa 00a 01a 02a P S 88a 00a P S 89a FFa 00a 01a 02n P");
    EXPECT_FALSE(dialog.RunTestStep());
    EXPECT_EQ(Events(), "S 88a 00a 00a 01a 02a 03a P S 88a 00a P S 89a 00a 01a 02a 03n P");
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "1028");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_ERRORS), "0");
}

TEST_F(ContI2CTestDlgTest, ARegistersMaskShapesWhatIsWritten)
{
    manager.Place(0, [](CTestDevice& d) {
        d.Define(0x00, 0x00, 0x83, kBankDirect, 0x0F);
        d.Define(0x01, 0x03, 0x83);
    });
    Go();
    for (int pass = 1; pass <= 0x3C; ++pass)
        ASSERT_FALSE(dialog.RunTestStep());
    Events();
    EXPECT_FALSE(dialog.RunTestStep()); // pattern from 0x3C: 0x3C & 0x0F at index 0
    EXPECT_EQ(Events(), "S 88a 00a 0Ca 3Da 3Ea 3Fa P S 88a 00a P S 89a 0Ca 3Da 3Ea 3Fn P");
    EXPECT_EQ(Rows(), 0);
}

// Without the multi-byte option each register is a transaction of its own;
// the refused read is reported once and listed with its long text.
TEST_F(ContI2CTestDlgTest, ARefusedReadIsListedWithItsTextAndNoReadValue)
{
    manager.Place(0, FourTestRegisters)->multiByte = false;
    Go();
    board.Faults().NackAt(kDev, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(dialog.RunTestStep());
    EXPECT_EQ(Events(), "S 88a 00a 00a P S 88a 01a 01a P S 88a 02a 02a P S 88a 03a 03a P "
                        "S 88a 00a P S 89n P S 88a 01a P S 89a 01n P S 88a 02a P S 89a 02n P S 88a 03a P S 89a 03n P");
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "0", "00", "00", "--", "NO ACKN: RD2-DEV"}));
    EXPECT_TRUE(std::regex_match(dialog.GetItemText(IDC_CONT_I2C_LIST, 0, 6),
                                 std::regex(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d [AP]M)")))
        << dialog.GetItemText(IDC_CONT_I2C_LIST, 0, 6);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_ERRORS), "1");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "3") << "the byte not read back has not rebounded";
}

// One counted block: the refused byte carries its code, the bytes after it
// were never sent and are listed as skipped.
TEST_F(ContI2CTestDlgTest, ABlockRefusedMidWayListsTheRefusedAndTheSkippedRegisters)
{
    manager.Place(0, FourTestRegisters);
    chip->SetRegister(0x02, 0x77);
    chip->SetRegister(0x03, 0x66);
    Go();
    board.Faults().NackAt(kDev, SimPhase::Data, 2, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_FALSE(dialog.RunTestStep());
    EXPECT_EQ(Events(), "S 88a 00a 00a 01a 02n P S 88a 00a P S 89a 00a 01a 77a 66n P");
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "2", "02", "02", "77", "NO ACKN: WR-DATA"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "3", "03", "--", "--", "SKIPPED"}));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_ERRORS), "2");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "2") << "only registers 0 and 1 went and came back";
}

TEST_F(ContI2CTestDlgTest, StopOnFirstErrorEndsTheRunAtTheFirstRow)
{
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        manager.Place(0, FourTestRegisters);
        chip->SetReadOnly(0x01); // reads 0 whatever is written
        chip->SetReadOnly(0x02);
        Go();
        dialog.CheckDlgButton(IDC_CONT_I2C_STOP_ON_ERROR, tick);
        EXPECT_EQ(dialog.RunTestStep(), tick);
        ASSERT_EQ(Rows(), tick ? 1 : 2);
        EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "1", "01", "01", "00", "Miscompare"}));
        dialog.SetRunning(false);
        dialog.Destroy();
    }
}

// Every register miscompares on nearly every pass: the run ends with the
// row that fills the list, and the counter says as many as it holds.
TEST_F(ContI2CTestDlgTest, TheRunEndsWhenTheListHoldsItsLastRow)
{
    manager.Place(0, FourTestRegisters);
    for (BYTE sub = 0; sub < 4; ++sub)
        chip->SetReadOnly(sub);
    Go();
    int passes = 0;
    while (!dialog.RunTestStep())
        ASSERT_LT(++passes, 400);
    EXPECT_EQ(Rows(), 1024);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_ERRORS), "1024");
    // Pass 1 writes 00 at index 0, which reads back as it should.
    EXPECT_EQ(Row(0)[1], "1");
    EXPECT_EQ(Row(1023)[0], std::to_string(passes + 1));
}

TEST_F(ContI2CTestDlgTest, StopAndCloseWorkOnlyInTheirStates)
{
    manager.Place(0, FourTestRegisters);
    Go();
    dialog.ClickItem(IDC_CONT_I2C_CLOSE); // disabled while running
    dialog.PressEscape();                 // and so is the close box
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(dialog.IsStopRequested());
    dialog.ClickItem(IDC_CONT_I2C_STOP);
    EXPECT_TRUE(dialog.IsStopRequested());
    EXPECT_TRUE(dialog.IsRunning()); // until the idle step ends it
    dialog.SetRunning(false);
    EXPECT_EQ(dialog.GetState(), CContI2CTestDlg::kStateStopped);
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_CONT_I2C_GO));

    // Another slot asked for while the window is open waits for the next opening.
    dialog.SetDeviceSlot(3);
    EXPECT_EQ(dialog.GetDeviceSlot(), 0);

    dialog.PressEscape();
    EXPECT_EQ(messages, std::vector<int>{WM_USER_END_CONT_I2C_TEST});
    EXPECT_EQ(dialog.GetState(), CContI2CTestDlg::kStateClosing);
    dialog.Destroy();
    dialog.SetDeviceSlot(3);
    EXPECT_EQ(dialog.GetDeviceSlot(), 3);
}

// A slot without a device has no register to test: a pass moves nothing.
TEST_F(ContI2CTestDlgTest, AnEmptySlotPassesWithoutBusTraffic)
{
    Go();
    EXPECT_FALSE(dialog.RunTestStep());
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "0");
}

namespace {

int ErrorReports(const CScriptedUiServices& ui)
{
    int reports = 0;
    for (const auto& shown : ui.ShownSoFar())
        reports += shown.kind == CScriptedUiServices::Kind::ErrorReport ? 1 : 0;
    return reports;
}

} // namespace

// The chip gone: its refused writes and reads are one report for the whole
// run, ticked Stop on First Error or not; the rows and the error count say
// the rest. The next run reports anew.
TEST_F(ContI2CTestDlgTest, AChipThatVanishedBringsOneReportPerRun)
{
    test.ui.AnswerTheRestByDefault();
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        manager.Place(0, FourTestRegisters)->multiByte = false;
        board.Faults().NackAt(kDev, SimPhase::AddressWrite);
        Go();
        dialog.CheckDlgButton(IDC_CONT_I2C_STOP_ON_ERROR, tick);
        const int before = ErrorReports(test.ui);
        for (int run = 1; run <= 2; ++run) {
            int passes = 1;
            while (!dialog.RunTestStep() && passes < 5)
                ++passes;
            EXPECT_EQ(passes, tick ? 1 : 5);
            EXPECT_EQ(ErrorReports(test.ui) - before, run);
            EXPECT_EQ(Rows(), tick ? 1 : 20);
            EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "0", "00", "00", "--", "NO ACKN: WR-DEV,RD1-DEV"}));
            dialog.SetRunning(false);
            dialog.ClickItem(IDC_CONT_I2C_GO);
        }
        EXPECT_EQ(test.ui.ShownSoFar().back().text, "Write, Dev=0x88, Addr=0x00, Data=0x00 - NO ACKN: WR-DEV");
        dialog.SetRunning(false);
        dialog.Destroy();
        board.Faults().Clear();
    }
}

// A clock held past its time-out in the read of register 1: the stuck-clock
// notice is the one dialog, nothing more goes onto the bus, the registers
// not read are listed as skipped, and the run ends.
TEST_F(ContI2CTestDlgTest, AClockHeldEndsThePassAndTheRunWithTheNoticeAlone)
{
    manager.Place(0, FourTestRegisters)->multiByte = false;
    Go();
    board.SetAccessCost(std::chrono::milliseconds(1));
    // Four writes, then the read of register 0 and the sub-address of 1.
    board.Faults().FaultAtMessage(7, SimMessageFault::HoldClock, 0,
                                  CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(500));
    test.ui.AnswerErrorReport(kReportContinue);
    EXPECT_TRUE(dialog.RunTestStep());
    const std::string events = Events();
    EXPECT_EQ(events.substr(0, events.find(" S 89a 01")),
              "S 88a 00a 00a P S 88a 01a 01a P S 88a 02a 02a P S 88a 03a 03a P S 88a 00a P S 89a 00n P S 88a 01a P");
    EXPECT_EQ(events.find("S", events.find("S 89a 01") + 1), std::string::npos) << events;
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{CI2CBus::kClockStuckText});
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "1", "01", "01", "--", "TIMEOUT: SCL HELD LOW"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "2", "02", "--", "--", "SKIPPED"}));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONT_I2C_BYTES), "1");
}
