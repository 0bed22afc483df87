// Choosing the port back-end from LUMBRA_PORT. These tests never choose
// "io" and never open a real parallel-port device: either could drive real
// hardware.
#include "platform/PortChoice.h"
#include "platform/PortStartup.h"

#include "i2c/I2CBus.h"
#include "platform/UserException.h"
#include "sim/SimBoard.h"
#include "support/TestContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr double kTestLoopsPerUs = 100.0;

// The text of the CPortChoiceError the choice throws, or "" when it throws none.
std::string ChoiceError(const char* choice, const char* vcdPath = nullptr)
{
    CManualClock clock;
    try {
        ChoosePortBackend(choice, clock, vcdPath);
    } catch (const CPortChoiceError& e) {
        return e.what();
    }
    return "";
}

// Sets an environment variable for the length of a scope (unset when null).
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~CScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    void Set(const char* value)
    {
        if (value)
            ::setenv(m_name, value, 1);
        else
            ::unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

// Runs `body` with the effective user "nobody" when the test runs as root,
// who may open any file; the real user stays root, so it is undone after.
// False when the privileges cannot be dropped here (a user namespace
// without that user, say); body has then not run.
template <typename Body>
bool AsOrdinaryUser(Body body)
{
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root && ::seteuid(kNobody) != 0)
        return false;
    body();
    if (root && ::seteuid(0) != 0)
        ADD_FAILURE() << "could not return to root: " << std::strerror(errno);
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}
} // namespace

TEST(PortChoice, UnsetOrSimIsTheDefaultBoard)
{
    for (const char* choice : {static_cast<const char*>(nullptr), "", "sim"}) {
        SCOPED_TRACE(choice ? choice : "(unset)");
        CTestContext test;
        CPortChoice chosen = ChoosePortBackend(choice, test.clock, nullptr);
        ASSERT_NE(chosen.board, nullptr);
        ASSERT_EQ(chosen.port.get(), static_cast<IPortIo*>(chosen.board));
        EXPECT_STREQ(chosen.port->Describe(), "simulated evaluation module");
        EXPECT_TRUE(chosen.board->FollowsConfiguration()); // the program's module, not a test's

        // The generic I2C device answers at 0xFC, and nothing else is there.
        chosen.board->EnableTraces(true);
        test.context.SetPort(chosen.port.get());
        CI2CBus bus(kTestLoopsPerUs);
        bus.SetNoHardware(false);
        bus.WriteReg(0xFC, 0x10, 0x5A, true);
        BYTE value = 0;
        bus.ReadReg(0xFC, 0x10, &value, true, true);
        EXPECT_EQ(value, 0x5A);
        bus.SetReportErrors(false);
        EXPECT_THROW(bus.WriteReg(0x88, 0x10, 0x00, true), CUserException);
        EXPECT_EQ(chosen.board->TakeEvents(), "S FCa 10a 5Aa P S FCa 10a Sr FDa 5An P S 88n P");
        EXPECT_GT(test.clock.Elapsed().count(), 0); // the board runs on the clock it was given
    }
}

TEST(PortChoice, AnUnusableChoiceNamesItselfAndTheReason)
{
    ASSERT_FALSE(Exists("/dev/parport99")) << "a device by that name exists: not opening it from a test";

    QTemporaryDir dir;
    const std::string regularFile = dir.filePath("not-a-port").toStdString();
    {
        QFile file(QString::fromStdString(regularFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string missing = dir.filePath("parport0").toStdString();

    struct Case {
        std::string choice;
        std::string reason;
    };
    const Case cases[] = {
        {"parport0", "not a port back-end; use sim, a ppdev device such as /dev/parport0, or io."},
        {"SIM", "not a port back-end"},
        {"/dev/parport99", "no such device."},
        {regularFile, "not a parallel port."},
        {missing, "no such device."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const std::string error = ChoiceError(c.choice.c_str());
        EXPECT_EQ(error.rfind("LUMBRA_PORT=" + c.choice + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PortChoice, AWaveformFileThatCannotBeCreatedIsAStartUpError)
{
    QTemporaryDir dir;
    const std::string bad = dir.filePath("missing/bus.vcd").toStdString();
    const std::string error = ChoiceError("sim", bad.c_str());
    EXPECT_EQ(error.rfind("LUMBRA_SIM_VCD=" + bad + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;

    // A good path is taken, and an empty one means no file.
    const std::string good = dir.filePath("bus.vcd").toStdString();
    CManualClock clock;
    EXPECT_NE(ChoosePortBackend("sim", clock, good.c_str()).board, nullptr);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(good)));
    EXPECT_NE(ChoosePortBackend(nullptr, clock, "").board, nullptr);
}

TEST(PortChoice, DescribePortErrorSpeaksOfThePort)
{
    struct Case {
        int errnoValue;
        std::string text;
    };
    const Case cases[] = {
        {ENOENT, "no such device"},
        {ENXIO, "no such device"},
        {ENODEV, "no such device"},
        {EACCES, "permission denied"},
        {EPERM, "permission denied"},
        {ENOTTY, "not a parallel port"},
        {EINVAL, "not a parallel port"},
        {EBUSY, "the port is in use by another program"},
        {EIO, std::strerror(EIO)}, // anything else in the system's words
        {ENOMEM, std::strerror(ENOMEM)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribePortError(c.errnoValue), c.text) << "errno " << c.errnoValue;
}

// Start-up: an unusable LUMBRA_PORT is told to the user with its reason and
// no back-end is returned, so the program ends; it never falls back to the
// simulated module.
TEST(PortStartup, AnUnusableDeviceEndsTheStartWithTheReason)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(dir.path().toUtf8().constData(), 0755), 0);
    const std::string missing = dir.filePath("parport0").toStdString();
    const std::string locked = dir.filePath("parport1").toStdString();
    {
        QFile file(QString::fromStdString(locked));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);

    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{missing, "no such device."}, Case{locked, "permission denied."}}) {
        SCOPED_TRACE(c.path);
        CTestContext test;
        CScopedEnv port("LUMBRA_PORT", c.path.c_str());
        test.ui.AnswerMessage();
        std::optional<CPortChoice> chosen;
        if (!AsOrdinaryUser([&] { chosen = ChoosePortFromEnvironment(test.clock); })) {
            GTEST_SKIP() << "root privileges cannot be dropped here";
        }
        EXPECT_FALSE(chosen.has_value());
        const auto shown = test.ui.ShownSoFar();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "LUMBRA_PORT=" + c.path + ": " + c.reason);
        EXPECT_EQ(shown[0].icon, MsgIcon::Stop);
        test.ExpectScriptDone();
    }
}

TEST(PortStartup, TheSimulatedModuleWritesItsWaveformWhereTheEnvironmentSays)
{
    QTemporaryDir dir;
    const std::string vcd = dir.filePath("bus.vcd").toStdString();
    CTestContext test;
    {
        CScopedEnv port("LUMBRA_PORT", nullptr);
        CScopedEnv wave("LUMBRA_SIM_VCD", vcd.c_str());
        std::optional<CPortChoice> chosen = ChoosePortFromEnvironment(test.clock);
        ASSERT_TRUE(chosen.has_value());
        ASSERT_NE(chosen->board, nullptr);
        test.context.SetPort(chosen->port.get());
        CI2CBus bus(kTestLoopsPerUs);
        bus.SetNoHardware(false);
        bus.WriteReg(0xFC, 0x00, 0x00, true);
        test.context.SetPort(nullptr);
    } // the file is complete once the module is gone
    QFile file(QString::fromStdString(vcd));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // 3 bytes of 9 clocks and the STOP's clock, after the levels at time 0.
    EXPECT_EQ(text.count("\n1!\n"), 1 + 27 + 1) << text.toStdString();
    EXPECT_TRUE(test.ui.ShownSoFar().empty());
}
