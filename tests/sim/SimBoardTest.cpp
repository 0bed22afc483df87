// The simulated module's port registers, its two traces, its reach and its
// waveform file, driven by port accesses as the bus master makes them.
#include "support/BusFixture.h"

#include "platform/ExitPath.h"
#include "sim/SimBusMonitor.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
constexpr BYTE kSdaLow = 0x80;      // data register
constexpr BYTE kSclReleased = 0x08; // control register

// Feeds the monitor a line script: S start, P stop, 0/1 a rising SCL with
// SDA at that level; spaces are for reading.
std::string Decode(const std::string& script)
{
    CSimBusMonitor monitor;
    for (const char c : script) {
        switch (c) {
        case 'S': monitor.OnStart(); break;
        case 'P': monitor.OnStop(); break;
        case '0': monitor.OnSclRise(false); break;
        case '1': monitor.OnSclRise(true); break;
        default: break;
        }
    }
    return monitor.Text();
}
} // namespace

TEST(SimBusMonitor, DecodesLineEventsIntoTokens)
{
    struct Case {
        const char* script;
        const char* text;
    };
    const Case cases[] = {
        {"S 10001000 0 00011111 0 P", "S 88a 1Fa P"},
        {"S 10001001 0 01011010 1 P", "S 89a 5An P"},
        {"S 10001000 0 00010000 0 1 S 10001001 0 11000011 1 0 P", "S 88a 10a Sr 89a C3n P"},
        {"0110 S 10001000 0 P 1 0 1", "S 88a P"}, // clocks outside a message are not bits
        {"S 101 P", "S ? P"},                    // a byte cut short by STOP
        {"S 10001000 P", "S ? P"},               // eight bits but no acknowledge clock
        {"S 10001000 0 11 S 10001000 0 P", "S 88a ? Sr 88a P"},
        {"S 1 P", "S P"}, // one clock alone is the set-up of the STOP, not a byte
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.script), c.text) << c.script;
}

TEST(SimBusMonitor, TakeEmptiesTheTraceAndTextKeepsIt)
{
    CSimBusMonitor monitor;
    monitor.OnStart();
    monitor.OnStop();
    EXPECT_EQ(monitor.Text(), "S P");
    EXPECT_EQ(monitor.Take(), "S P");
    EXPECT_EQ(monitor.Text(), "");
    monitor.OnStart();
    monitor.Clear();
    EXPECT_EQ(monitor.Text(), "");
}

class SimBoardTest : public BusTest {
protected:
    void Sda(bool high) { board.Write(kLptData, high ? 0x00 : kSdaLow); }
    void Scl(bool high) { board.Write(kLptControl, high ? kSclReleased : 0x00); }
    void Bit(bool high)
    {
        Sda(high);
        Scl(true);
        Scl(false);
    }
};

TEST_F(SimBoardTest, PortRegistersAndTheAccessTrace)
{
    EXPECT_EQ(board.Read(kLptStatus), 0x88); // both lines released
    board.Write(kLptData, 0x80);
    EXPECT_EQ(board.Read(kLptStatus), 0x08); // SDA low
    board.Write(kLptControl, 0x00);
    EXPECT_EQ(board.Read(kLptStatus), 0x00);
    EXPECT_EQ(board.Read(kLptData), 0x80);
    EXPECT_EQ(board.Read(kLptControl), 0x00);
    EXPECT_EQ(board.Read(0x37B), 0xFF); // not a register of the module

    EXPECT_EQ(board.PortTrace(), "R379=88 W378=80 R379=08 W37A=00 R379=00 R378=80 R37A=00 R37B=FF");
    EXPECT_EQ(Events(), "S"); // SDA fell while SCL was high
    EXPECT_EQ(test.clock.Elapsed(), 8us); // one access time each

    board.ClearTraces();
    EXPECT_EQ(board.PortTrace(), "");
    EXPECT_TRUE(board.PortAccesses().empty());

    board.EnableTraces(false);
    board.SetAccessCost(5us);
    board.Write(kLptData, 0x00);
    board.Write(kLptControl, kSclReleased);
    EXPECT_EQ(board.PortTrace(), "");
    EXPECT_EQ(board.Events(), "");
    EXPECT_EQ(test.clock.Elapsed(), 18us);
}

TEST_F(SimBoardTest, AnAccessLooksAtTheClockOnlyWhileTheLinesDependOnTime)
{
    // A register chip and a decoder with nothing scripted: the time of an
    // access matters to nobody, and the clock is not read (it still moves
    // by the access time).
    AddChip(0x88);
    auto decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
    board.Attach(0xB8, decoder);
    long long readings = test.clock.Readings();
    bus.WriteReg(0x88, 0x01, 0x02, true);
    BYTE status = 0;
    bus.ReadReg(0xB8, 0x3A, &status, true, false);
    EXPECT_EQ(test.clock.Readings(), readings);
    EXPECT_EQ(test.clock.Elapsed(), std::chrono::microseconds(board.PortAccesses().size()));
    EXPECT_EQ(Events(), "S 88a 01a 02a P S B8a 3Aa P S B9a 0En P");

    // A scripted step to come: the decoder looks at the clock.
    decoder->Script({{.at = 1ms, .locked = false}});
    readings = test.clock.Readings();
    bus.ReadReg(0xB8, 0x3A, &status, true, false);
    EXPECT_GT(test.clock.Readings(), readings);

    // A stretch to come: the board looks at the clock, and the stretch is
    // made.
    board.Faults().StretchAfterByte(0, 50us);
    readings = test.clock.Readings();
    const auto before = test.clock.Elapsed();
    bus.WriteReg(0x88, 0x01, 0x03, true);
    EXPECT_GT(test.clock.Readings(), readings);
    EXPECT_GE(test.clock.Elapsed() - before, 50us);
    EXPECT_EQ(Events(), "S B8a 3Aa P S B9a 0En P S 88a 01a 03a P");
}

TEST_F(SimBoardTest, EachAccessRecordsTheThreadThatMadeIt)
{
    board.Write(kLptData, 0x00);
    std::thread::id other;
    std::thread worker([&] {
        other = std::this_thread::get_id();
        board.Read(kLptStatus);
    });
    worker.join();

    const std::vector<CSimPortAccess> accesses = board.PortAccesses();
    ASSERT_EQ(accesses.size(), 2u);
    EXPECT_EQ(accesses[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(accesses[0].write);
    EXPECT_EQ(accesses[0].port, kLptData);
    EXPECT_EQ(accesses[0].value, 0x00);
    EXPECT_EQ(accesses[1].thread, other);
    EXPECT_NE(other, std::this_thread::get_id());
    EXPECT_FALSE(accesses[1].write);
    EXPECT_EQ(accesses[1].port, kLptStatus);
    EXPECT_EQ(accesses[1].value, 0x88);
}

TEST_F(SimBoardTest, AByteCutShortOnTheWireShowsAsQuestionMark)
{
    auto chip = AddChip(0x88);
    // START, then three bits of an address, then STOP.
    Sda(false);
    Scl(false);
    Bit(true);
    Bit(false);
    Bit(false);
    Sda(false);
    Scl(true);
    Sda(true);
    EXPECT_EQ(Events(), "S ? P");
    EXPECT_TRUE(chip->Writes().empty());

    // The bus still works after it.
    bus.WriteReg(0x88, 0x01, 0x02, true);
    EXPECT_EQ(Events(), "S 88a 01a 02a P");
}

TEST_F(SimBoardTest, ASlaveAcknowledgesByPullingSdaOnTheNinthClock)
{
    AddChip(0x88);
    Sda(false);
    Scl(false);
    for (const bool bit : {true, false, false, false, true, false, false, false})
        Bit(bit);
    Sda(true); // the master lets go of SDA for the acknowledge
    EXPECT_FALSE(board.Sda());
    Scl(true);
    EXPECT_EQ(board.Read(kLptStatus), 0x08);
    Scl(false);
    EXPECT_TRUE(board.Sda()); // released after the ninth clock
    Sda(false);
    Scl(true);
    Sda(true);
    EXPECT_EQ(Events(), "S 88a P");
}

TEST_F(SimBoardTest, ReachesOnlyTheThreePortRegisters)
{
    struct Case {
        WORD port;
        bool reached;
    };
    const Case cases[] = {
        {0x378, true},  {0x379, true},  {0x37A, true},  {0x377, false},
        {0x37B, false}, {0x778, false}, {0x77A, false}, {0x278, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.CanReach(c.port), c.reached) << std::hex << c.port;
}

TEST(SimBoardWaveform, TheFileFollowsTheLines)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("bus.vcd").toStdString();
    {
        CTestContext test;
        CSimBoard board(test.clock);
        test.context.SetPort(&board);
        board.AddRegisterChip(0x88);
        board.WriteVcd(path);
        CI2CBus bus(kTestLoopsPerUs);
        bus.SetNoHardware(false);
        bus.WriteReg(0x88, 0x01, 0x02, true);
        bus.PulseControlLine(2);
    } // the file is complete once the module is gone

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    const std::string header = "$date simulated evaluation module $end\n"
                               "$timescale 1ns $end\n"
                               "$scope module evm $end\n"
                               "$var wire 1 ! SCL $end\n"
                               "$var wire 1 \" SDA $end\n"
                               "$var wire 1 # CTRL0 $end\n"
                               "$var wire 1 $ CTRL1 $end\n"
                               "$var wire 1 % CTRL2 $end\n"
                               "$upscope $end\n"
                               "$enddefinitions $end\n";
    ASSERT_EQ(text.substr(0, header.size()), header);

    // Both lines high at 0, then START: after the look at the lines the
    // fourth access (4 us) takes SDA low, the fifth SCL.
    const std::string start = "#0\n1!\n1\"\n0#\n0$\n0%\n#1\n#4000\n0\"\n#4001\n#5000\n0!\n#5001\n";
    EXPECT_EQ(text.substr(header.size(), start.size()), start);

    // Time only moves forward; the file ends with the STOP (SDA rising
    // last), the pulse on control line 2 and a closing time stamp after it.
    std::istringstream lines(text.substr(header.size()));
    std::string line;
    long long last = -1;
    int sclRises = 0;
    std::vector<std::string> changes;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        if (line[0] == '#') {
            const long long t = std::stoll(line.substr(1));
            EXPECT_GT(t, last) << line;
            last = t;
            continue;
        }
        changes.push_back(line);
        sclRises += line == "1!";
    }
    // 1 at time 0, 3 bytes of 9 clocks, and the STOP's clock.
    EXPECT_EQ(sclRises, 1 + 27 + 1);
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[changes.size() - 3], "1\""); // STOP
    EXPECT_EQ(changes[changes.size() - 2], "1%");
    EXPECT_EQ(changes[changes.size() - 1], "0%");
    const std::string lastLine = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(lastLine[0], '#') << "no closing time stamp";
}

// The file as a logic-analyser tool reads it: its I2C decoder must find the
// same messages as the module's own monitor, the closing STOP included.
TEST(SimBoardWaveform, ALogicAnalyserDecodesTheMessages)
{
    const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.vcd");
    // The program ends through its exit path, which ends the process without
    // running destructors: so does the child that writes the file here.
    EXPECT_EXIT(
        {
            CTestContext test;
            CSimBoard board(test.clock);
            test.context.SetPort(&board);
            board.AddRegisterChip(0x88)->SetRegister(0x01, 0xA5);
            board.WriteVcd(path.toStdString());
            CI2CBus bus(kTestLoopsPerUs);
            bus.SetNoHardware(false);
            bus.WriteReg(0x88, 0x02, 0x3C, true);
            BYTE value = 0;
            bus.ReadReg(0x88, 0x01, &value, true, true); // its STOP is the file's last change
            CExitPath().Shutdown(0);
        },
        ::testing::ExitedWithCode(0), "");

    QProcess tool;
    tool.start(sigrok, {"-I", "vcd", "-i", path, "-P", "i2c:scl=SCL:sda=SDA:address_format=unshifted", "-A",
                        "i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write"});
    ASSERT_TRUE(tool.waitForFinished(30000)) << tool.errorString().toStdString();
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QStringList annotations =
        QString::fromUtf8(tool.readAllStandardOutput()).remove("i2c-1: ").split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(annotations.join(" ").toStdString(),
              "Start Write Address write: 88 ACK Data write: 02 ACK Data write: 3C ACK Stop "
              "Start Write Address write: 88 ACK Data write: 01 ACK "
              "Start repeat Read Address read: 89 ACK Data read: A5 NACK Stop");
}

TEST_F(SimBoardTest, AWaveformFileThatCannotBeCreatedIsAnError)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("no-such-folder/bus.vcd").toStdString();
    try {
        board.WriteVcd(path);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
    }
    AddChip(0x88);
    bus.WriteReg(0x88, 0x00, 0x00, false); // the module works on without a file
    EXPECT_EQ(Events(), "S 88a 00a 00a P");
}
