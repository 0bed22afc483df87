// The system I2C test on the simulated module: every device slot runs its
// register self-test, the last one included; the report shows a line per
// slot, beyond ten when there are more devices; a failure leads to the
// cable question and the port-mode advice.
#include "device/DeviceFixture.h"
#include "device/DeviceManager.h"
#include "i2c/EvmCheck.h"
#include "i2c/I2CReportRun.h"
#include "sim/SimFaults.h"
#include "i2c/I2CTestReportDlg.h"
#include "res/I2CIds.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

// A namespace of its own: the file compiles in a batch with others.
namespace evm_check_test {

namespace {

constexpr BYTE kEcho = 0x88;   // a chip that keeps what is written
constexpr BYTE kAbsent = 0x8C; // nobody answers here

constexpr const char* kQuestion = "Is a parallel cable connected from the computer's LPT1 port to the evaluation "
                                  "module (EVM) and power applied to the EVM ?";
constexpr const char* kConnect = "Connect a parallel cable from the computer's LPT1 port to the EVM and apply power "
                                 "to the EVM.  Then, click OK.";
constexpr const char* kPassed = "TESTCHIP...PASSED";
constexpr const char* kAbsentFailed =
    "TESTCHIP...FAILED - Read,  Dev=0x8C, Addr=0x00, Data=0x00 - NO ACKN: RD1-DEV";

class CTestManager : public CDeviceManager {
public:
    using CDeviceManager::CDeviceManager;
    // A device whose register 0x00 takes part in the tests.
    void Place(DWORD slot, BYTE address)
    {
        PlaceDevice(slot, ::BuildDevice<CTestDevice>(kFamilyVidEnc, address,
                                                   [](CTestDevice& d) { d.Define(0x00, 0x00, 0x83); }));
    }
};

class EvmCheckTest : public BusTest {
protected:
    EvmCheckTest()
    {
        AddChip(kEcho);
    }

    // The register self-test of register 0x00 holding 0 at address dev: two
    // passes of save, pattern, read back, restore.
    static std::string SelfTestTrace(BYTE dev)
    {
        char w[8], r[8];
        std::snprintf(w, sizeof w, "%02X", dev);
        std::snprintf(r, sizeof r, "%02X", dev + 1);
        const std::string read = std::string("S ") + w + "a 00a P S " + r + "a ";
        const std::string write = std::string("S ") + w + "a 00a ";
        std::string trace;
        for (const char* pattern : {"00", "FF"})
            trace += (trace.empty() ? "" : " ") + read + "00n P " + write + pattern + "a P " + read + pattern
                     + "n P " + write + "00a P";
        return trace;
    }

    CTestManager manager{test.ClearConfigRows()};
    CEvmCheck check{&manager};
};

} // namespace

TEST_F(EvmCheckTest, EveryDeviceIsTestedAndTheReportShowsWhenAskedFor)
{
    manager.Place(0, kEcho);
    manager.Place(1, kEcho);
    const std::string bothDevices = SelfTestTrace(kEcho) + " " + SelfTestTrace(kEcho);

    EXPECT_TRUE(check.TestAllDevices(CEvmCheck::kShowOnFailure));
    EXPECT_EQ(Events(), bothDevices);
    EXPECT_TRUE(test.ui.ShownSoFar().empty());

    test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK);
    EXPECT_TRUE(check.TestAllDevices(CEvmCheck::kShowAlways));
    EXPECT_EQ(Events(), bothDevices);
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, std::string("I2C Test Report\n") + kPassed + "\n" + kPassed);
}

TEST_F(EvmCheckTest, AFailureShowsTheReportAndAsksAboutTheCable)
{
    manager.Place(0, kEcho);
    manager.Place(1, kAbsent); // the last device
    const std::string testTrace = SelfTestTrace(kEcho) + " S 8Cn P";
    const struct {
        MsgResult answer;
        std::string told;
        MsgIcon icon;
        std::string events;
    } cases[] = {
        {MsgResult::No, kConnect, MsgIcon::None, testTrace},
        // The port-mode probe moves SDA while SCL is high and leaves both released.
        {MsgResult::Yes, "This program MAY NOT work", MsgIcon::Exclamation, testTrace + " S"},
    };
    for (const auto& c : cases) {
        test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK);
        test.ui.AnswerMessage(c.answer);
        test.ui.AnswerMessage();
        const std::size_t before = test.ui.ShownSoFar().size();
        EXPECT_EQ(check.RunSystemTest(CEvmCheck::kShowOnFailure, true), 1);
        EXPECT_EQ(Events(), c.events);
        const auto shown = test.ui.ShownSoFar();
        ASSERT_EQ(shown.size(), before + 3);
        EXPECT_EQ(shown[before].text, std::string("I2C Test Report\n") + kPassed + "\n" + kAbsentFailed);
        EXPECT_EQ(shown[before + 1].text, kQuestion);
        EXPECT_EQ(shown[before + 2].text.rfind(c.told, 0), 0u) << shown[before + 2].text;
        EXPECT_EQ(shown[before + 2].icon, c.icon);
    }
}

// A test that runs long (here each reading of the clock takes 200 ms) shows
// its devices in a progress window, which takes the user's Stop while a
// device's own test runs. The test stops between two register tests: the
// one under way (the save and pattern write of pass 2) ends whole, the
// register gets its value back, and nothing more is sent. That device and
// those after it are reported as not tested, and no cable question follows.
TEST_F(EvmCheckTest, ALongTestShowsItsProgressAndStopsWhenAsked)
{
    for (DWORD slot = 0; slot < 3; ++slot)
        manager.Place(slot, kEcho);
    test.clock.SetAutoStep(std::chrono::milliseconds(200));
    std::string countSeen;
    QPointer<QWidget> progress;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!(progress = QApplication::activeModalWidget()))
            return;
        watch.stop();
        countSeen = progress->findChild<QLabel*>()->text().toStdString();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    watch.start();
    test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK);
    EXPECT_EQ(check.RunSystemTest(CEvmCheck::kShowOnFailure, true), 1);
    EXPECT_EQ(countSeen, "Device 0 of 3") << "the stop came while the first device was tested";
    const std::string pass1 = SelfTestTrace(kEcho).substr(0, SelfTestTrace(kEcho).find(" S 88a 00a P S 89a 00n P S 88a 00a FFa"));
    EXPECT_EQ(Events(), pass1 + " S 88a 00a P S 89a 00n P S 88a 00a FFa P S 88a 00a 00a P");
    const std::string notTested = "TESTCHIP...NOT TESTED (test stopped)";
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u) << "the report, and no cable question";
    EXPECT_EQ(test.ui.ShownSoFar()[0].text,
              std::string("I2C Test Report\n") + notTested + "\n" + notTested + "\n" + notTested);
    EXPECT_TRUE(progress.isNull());
}

// A clock held past its time-out in the first device's test ends the test
// there, at start-up (where no gesture holds a run) as from the menu:
// nothing more goes onto the bus, the devices after it are not tested
// because the clock was held (nobody pressed Stop), and the user is asked
// about the cable.
TEST_F(EvmCheckTest, AHeldClockEndsTheTestAndLeadsToTheCableQuestion)
{
    for (DWORD slot = 0; slot < 3; ++slot)
        manager.Place(slot, kEcho);
    board.SetAccessCost(std::chrono::milliseconds(1));
    const std::string notTested = "TESTCHIP...NOT TESTED (the clock was held)";
    for (const bool inGesture : {false, true}) {
        SCOPED_TRACE(inGesture ? "from the menu" : "at start-up");
        board.Faults().StretchAfterByte(0, CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(50));
        test.ui.AnswerErrorReport(kReportContinue);
        test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK);
        test.ui.AnswerMessage(MsgResult::No);
        test.ui.AnswerMessage();
        const std::size_t before = test.ui.ShownSoFar().size();
        {
            std::optional<CI2CReportRun> gesture;
            if (inGesture)
                gesture.emplace(CI2CReportRun::Gesture{});
            EXPECT_EQ(check.RunSystemTest(CEvmCheck::kShowOnFailure, true), 1);
        }
        // Held after the address, and nothing after it (the second test's
        // first message frees the bus the first one left held).
        EXPECT_EQ(Events(), std::string(inGesture ? "P " : "") + "S 88a");
        const auto shown = test.ui.ShownSoFar();
        ASSERT_EQ(shown.size(), before + 4);
        EXPECT_EQ(shown[before].text, CI2CBus::kClockStuckText);
        EXPECT_EQ(shown[before + 1].text,
                  std::string("I2C Test Report\n")
                      + "TESTCHIP...FAILED - Read,  Dev=0x88, Addr=0x00, Data=0x00 - TIMEOUT: SCL HELD LOW\n"
                      + notTested + "\n" + notTested);
        EXPECT_EQ(shown[before + 2].text, kQuestion);
        EXPECT_EQ(shown[before + 3].text, kConnect);
        test.clock.Advance(std::chrono::seconds(1)); // the slave has let go
    }
}

// Twelve slots: an empty one fails nothing and leaves its line empty; the
// lines past the tenth show in the window.
TEST_F(EvmCheckTest, MoreThanTenDevicesShowAllTheirLines)
{
    for (DWORD slot = 0; slot < 11; ++slot)
        if (slot != 5)
            manager.Place(slot, kEcho);
    manager.Place(11, kAbsent);
    test.ui.AnswerModal(IDD_I2C_TEST_REPORT, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_I2C_TEST_LINE[0]), kPassed);
        EXPECT_EQ(d.GetDlgItemText(IDC_I2C_TEST_LINE[5]), "");
        EXPECT_EQ(d.GetDlgItemText(IDC_I2C_TEST_LINE[9]), kPassed);
        EXPECT_EQ(d.GetDlgItemText(IDC_I2C_TEST_LINE[10]), kPassed);
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_I2C_TEST_LINE[10]));
        EXPECT_EQ(d.GetDlgItemText(IDC_I2C_TEST_LINE[11]), kAbsentFailed);
        EXPECT_TRUE(d.IsDlgItemVisible(IDC_I2C_TEST_LINE[11]));
        EXPECT_FALSE(d.IsDlgItemVisible(IDC_I2C_TEST_LINE[12]));
        d.ClickItem(IDOK);
    });
    EXPECT_FALSE(check.TestAllDevices(CEvmCheck::kShowOnFailure));
    EXPECT_EQ(Events().size(), 10 * (SelfTestTrace(kEcho).size() + 1) + std::string("S 8Cn P").size());
}

TEST_F(EvmCheckTest, NothingRunsWhenNotAskedOrWithoutPortAccess)
{
    manager.Place(0, kAbsent);
    EXPECT_EQ(check.RunSystemTest(CEvmCheck::kShowAlways, false), 1);
    bus.SetNoHardware(true);
    EXPECT_EQ(check.RunSystemTest(CEvmCheck::kShowAlways, true), 1);
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
}

} // namespace evm_check_test
