// The parallel-port mode probe: the modes it finds on ports of each kind,
// the ECP port it switches to byte mode, the advice it composes, and on the
// simulated module the modes it cannot reach.
#include "i2c/LptModeDetect.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr const char* kReportHead = "The following parallel port modes were found to be functional: ";
constexpr const char* kMayNot = "This program MAY NOT work with the current parallel port mode setting in BIOS.";
constexpr const char* kCannot = "This program CANNOT work with the current parallel port mode setting in BIOS.";

constexpr WORD kData = 0x378;
constexpr WORD kControl = 0x37A;
constexpr WORD kEcr = 0x77A;

// A parallel port of some kind: its data register, the EPP registers when
// it has them, an ECP extended control register when it has one, and data
// lines that turn to input (reading the pulled-up lines, 0xFF) when the
// direction bit is set and the port can do it.
class CFakeLpt final : public IPortIo {
public:
    enum class Turns { Never, Always, InByteMode };
    struct Kind {
        bool present = true;
        bool epp = false;
        int ecpMode = -1; // -1: no ECP register
        Turns turns = Turns::Never;
    };

    explicit CFakeLpt(Kind kind) : m_kind(kind), m_ecr(static_cast<BYTE>(kind.ecpMode << 5)) {}

    BYTE Read(WORD port) override
    {
        if (!m_kind.present)
            return 0xFF;
        if (port == kData)
            return Input() ? 0xFF : m_regs[kData];
        if (port == kEcr)
            return m_kind.ecpMode < 0 ? 0xFF : static_cast<BYTE>((m_ecr & 0xFC) | 0x01);
        if (port > kControl && port <= kControl + 4)
            return m_kind.epp ? m_regs[port] : 0xFF;
        return m_regs[port];
    }
    void Write(WORD port, BYTE value) override
    {
        if (port == kEcr)
            m_ecr = value;
        else
            m_regs[port] = value;
    }
    bool CanReach(WORD) const override { return true; }
    const char* Describe() const override { return "test port"; }

    int EcrMode() const { return m_ecr >> 5; }
    BYTE Reg(WORD port) { return m_regs[port]; }

private:
    bool Input()
    {
        if (!(m_regs[kControl] & 0x20))
            return false;
        return m_kind.turns == Turns::Always || (m_kind.turns == Turns::InByteMode && EcrMode() == 1);
    }

    Kind m_kind;
    BYTE m_ecr;
    std::map<WORD, BYTE> m_regs;
};

class LptModeDetectTest : public BusTest {};

} // namespace

TEST_F(LptModeDetectTest, PortModesFoundOnEachKindOfPort)
{
    using Turns = CFakeLpt::Turns;
    const struct {
        const char* name;
        CFakeLpt::Kind kind;
        std::string modes;
        bool mayWork;
        int ecrModeAfter;
    } cases[] = {
        {"plain SPP port", {}, "SPP.", false, -1},
        {"PS/2 port", {.turns = Turns::Always}, "SPP + BI-DIRECTIONAL.", true, -1},
        {"no port at all", {.present = false}, ".", false, -1},
        {"ECP in ECP FIFO mode, byte mode works", {.ecpMode = 3, .turns = Turns::InByteMode}, "ECP:ECP FIFO + SPP.",
         true, 1},
        {"ECP in byte mode with EPP", {.epp = true, .ecpMode = 1, .turns = Turns::InByteMode},
         "ECP:Bidirectional + EPP + SPP + BI-DIRECTIONAL.", true, 1},
        {"ECP in standard mode that never turns", {.ecpMode = 0}, "ECP:Standard + SPP.", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeLpt port(c.kind);
        test.context.SetPort(&port);
        CLptModeDetect detect;
        EXPECT_EQ(detect.GetReport(), kReportHead + c.modes);
        EXPECT_EQ(detect.GetAdvice().rfind(c.mayWork ? kMayNot : kCannot, 0), 0u) << detect.GetAdvice();
        EXPECT_FALSE(detect.GetShowAdvice());
        if (c.ecrModeAfter >= 0) {
            EXPECT_EQ(port.EcrMode(), c.ecrModeAfter);
        }
        if (c.kind.present) { // SDA and SCL released for the bus
            EXPECT_EQ(port.Reg(kData), 0x00);
            EXPECT_EQ(port.Reg(kControl), 0x08);
        }
    }
}

TEST_F(LptModeDetectTest, ThePlainPortGetsTheWholeFirmAdvice)
{
    CFakeLpt port({});
    test.context.SetPort(&port);
    CLptModeDetect detect;
    EXPECT_EQ(detect.GetAdvice(),
              "This program CANNOT work with the current parallel port mode setting in BIOS.  To establish I2C "
              "communication you MUST restart this computer and enter the BIOS setup program.  Change the LPT1 "
              "parallel port ( base address: 0x378 ) to ECP mode or to BI-DIRECTIONAL mode (also called PS/2 mode or "
              "BYTE mode).  If one of these two modes is already selected, change to the opposite mode.\n\n"
              "The following parallel port modes were found to be functional: SPP.");
}

// The simulated module reaches only the three registers of the port: ECP
// and EPP are named as not checked, and the advice does not claim that the
// port cannot work.
TEST_F(LptModeDetectTest, OnTheSimulatedModuleTheUnreachableModesAreNamedAsNotChecked)
{
    CLptModeDetect detect;
    EXPECT_EQ(detect.GetReport(), std::string(kReportHead) + "SPP.  The port access in use (simulated evaluation "
                                                             "module) cannot reach the registers of these modes, so "
                                                             "they were not checked: ECP + EPP.");
    EXPECT_EQ(detect.GetAdvice().rfind(kMayNot, 0), 0u);
    EXPECT_EQ(board.PortTrace(), "W378=55 R378=55 W378=AA R378=AA W37A=20 W378=55 R378=55 W378=00 W37A=08");
    EXPECT_TRUE(board.Scl());
    EXPECT_TRUE(board.Sda());
}

TEST_F(LptModeDetectTest, WithPortAccessOffTheProbeTouchesNothing)
{
    bus.SetNoHardware(true);
    CLptModeDetect detect;
    EXPECT_EQ(detect.GetReport().substr(0, 64), std::string(kReportHead) + ".");
    EXPECT_EQ(board.PortTrace(), "");
}
