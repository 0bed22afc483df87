#include "i2c/LptModeDetect.h"

#include "i2c/I2CBus.h"
#include "i2c/PollerHold.h"
#include "platform/AppContext.h"
#include "platform/PortIo.h"

#include <stdexcept>

namespace {

constexpr WORD kData = CLptModeDetect::kBase;
constexpr WORD kStatus = CLptModeDetect::kBase + 1;
constexpr WORD kControl = CLptModeDetect::kBase + 2;
constexpr WORD kEppFirst = CLptModeDetect::kBase + 3;
constexpr WORD kEppLast = CLptModeDetect::kBase + 6;
constexpr WORD kEcr = CLptModeDetect::kBase + 0x402; // ECP extended control register

constexpr BYTE kPatterns[] = {0x55, 0xAA};
constexpr BYTE kEcrFifoBits = 0x03;
constexpr BYTE kEcrFifoEmpty = 0x01; // empty and not full
constexpr BYTE kEcrProbe = 0x34;     // byte mode, error interrupt off, service bit set
constexpr BYTE kEcrProbeEcho = 0x35; // the same with the FIFO reading empty
constexpr BYTE kEcrModeMask = 0x1F;
constexpr BYTE kEcrByteMode = 0x20;  // mode field 1
constexpr int kByteMode = 1;
constexpr BYTE kControlInput = 0x20; // data lines turned to input
// The I2C lines at rest: SDA (data register) and SCL (control register) released.
constexpr BYTE kDataAtRest = 0x00;
constexpr BYTE kControlAtRest = 0x08;

constexpr const char* kEcpModeNames[8] = {
    "Standard", "Bidirectional", "Parallel Port FIFO", "ECP FIFO", "EPP", "Reserved", "FIFO Test", "Configuration",
};

// The modes as the report names them, with the registers each probe needs.
enum Mode { kEcp, kEpp, kSpp, kBidirectional, kModeCount };
struct ModeProbe {
    const char* name;
    int portCount;
    WORD ports[5];
};
constexpr ModeProbe kModes[kModeCount] = {
    {"ECP", 2, {kEcr, kControl}},
    {"EPP", 5, {kStatus, kEppFirst, kEppFirst + 1, kEppFirst + 2, kEppLast}},
    {"SPP", 1, {kData}},
    {"BI-DIRECTIONAL", 2, {kData, kControl}},
};

bool Reachable(const IPortIo& port, Mode mode)
{
    const ModeProbe& probe = kModes[mode];
    for (int i = 0; i < probe.portCount; ++i)
        if (!port.CanReach(probe.ports[i]))
            return false;
    return true;
}

void Join(std::string& list, const std::string& item)
{
    list += (list.empty() ? "" : " + ") + item;
}

// Evaluation flags.
constexpr int kSppBidirectional = 1;
constexpr int kEcpByteMode = 2;
constexpr int kEcpOtherMode = 4;

} // namespace

CLptModeDetect::CLptModeDetect()
{
    CI2CBus* bus = Ctx().Bus();
    if (!bus)
        throw std::logic_error("CLptModeDetect::CLptModeDetect()->No I2C bus.");
    CPollerHold hold(*bus);
    Detect(*bus);
}

void CLptModeDetect::Detect(CI2CBus& bus)
{
    const IPortIo& port = Ctx().Port();
    bool checked[kModeCount];
    for (int mode = 0; mode < kModeCount; ++mode)
        checked[mode] = Reachable(port, static_cast<Mode>(mode));

    if (checked[kEcp])
        m_ecpFound = DetectEcp(bus);
    if (checked[kEpp])
        m_eppWorks = TestEpp(bus);
    if (checked[kSpp])
        m_sppWorks = TestSpp(bus);
    if (m_sppWorks && checked[kBidirectional])
        m_bidirWorks = TestBidirectional(bus);

    std::string unchecked;
    for (int mode = 0; mode < kModeCount; ++mode)
        if (!checked[mode])
            Join(unchecked, kModes[mode].name);
    ComposeReport(unchecked.empty() ? unchecked
                                    : std::string("  The port access in use (") + port.Describe()
                                          + ") cannot reach the registers of these modes, so they were not checked: "
                                          + unchecked + ".");

    int flags = 0;
    if (m_sppWorks && m_bidirWorks)
        flags |= kSppBidirectional;
    if (m_ecpFound)
        flags |= m_ecpMode == kByteMode ? kEcpByteMode : kEcpOtherMode;
    if (flags & kEcpOtherMode) {
        // Byte mode may make the port usable; the port is left in it.
        const BYTE ecr = bus.ReadPort(kEcr);
        bus.WritePort(kEcr, static_cast<BYTE>(kEcrByteMode | (ecr & kEcrModeMask)));
        if (TestBidirectional(bus))
            flags |= kEcpByteMode;
    }
    ComposeAdvice(flags, checked[kEcp]);
    m_showAdvice = false;

    // The probes leave the lines wherever their last write put them; the
    // I2C master expects both released.
    bus.WritePort(kData, kDataAtRest);
    bus.WritePort(kControl, kControlAtRest);
}

// The mode is taken from the register as it was found: the probe writes its
// own value into the register and then puts the found one back.
bool CLptModeDetect::DetectEcp(CI2CBus& bus)
{
    m_ecpMode = -1;
    const BYTE found = bus.ReadPort(kEcr);
    if ((found & kEcrFifoBits) != kEcrFifoEmpty)
        return false;
    bus.WritePort(kEcr, kEcrProbe);
    if (bus.ReadPort(kEcr) != kEcrProbeEcho)
        return false;
    for (BYTE control = 0; control < 4; ++control) {
        bus.WritePort(kControl, control);
        if (bus.ReadPort(kEcr) != kEcrProbeEcho)
            return false;
    }
    bus.WritePort(kEcr, found);
    m_ecpMode = bus.ReadPort(kEcr) >> 5;
    m_ecpModeName = kEcpModeNames[m_ecpMode];
    return true;
}

bool CLptModeDetect::TestEpp(CI2CBus& bus)
{
    for (BYTE pattern : kPatterns) {
        for (WORD reg = kEppFirst; reg <= kEppLast; ++reg) {
            bus.WritePort(reg, pattern);
            ClearEppTimeout(bus);
            const BYTE value = bus.ReadPort(reg);
            ClearEppTimeout(bus);
            if (value != pattern)
                return false;
        }
    }
    return true;
}

bool CLptModeDetect::TestSpp(CI2CBus& bus)
{
    for (BYTE pattern : kPatterns) {
        bus.WritePort(kData, pattern);
        if (bus.ReadPort(kData) != pattern)
            return false;
    }
    return true;
}

// With the data lines turned to input, the data register must no longer
// read back what was written to it.
bool CLptModeDetect::TestBidirectional(CI2CBus& bus)
{
    bus.WritePort(kControl, kControlInput);
    for (BYTE pattern : kPatterns) {
        bus.WritePort(kData, pattern);
        if (bus.ReadPort(kData) == pattern)
            return false;
    }
    bus.WritePort(kControl, 0);
    return true;
}

void CLptModeDetect::ClearEppTimeout(CI2CBus& bus)
{
    bus.ReadPort(kStatus);
    bus.WritePort(kStatus, 1);
    bus.WritePort(kStatus, 0);
}

void CLptModeDetect::ComposeReport(const std::string& unchecked)
{
    std::string modes;
    if (m_ecpFound)
        Join(modes, "ECP:" + m_ecpModeName);
    if (m_eppWorks)
        Join(modes, kModes[kEpp].name);
    if (m_sppWorks)
        Join(modes, kModes[kSpp].name);
    if (m_bidirWorks)
        Join(modes, kModes[kBidirectional].name);
    m_report = "The following parallel port modes were found to be functional: " + modes + "." + unchecked;
}

// The firm advice stands only when the probe could rule ECP out; a port
// whose ECP registers were out of reach gets the cautious one.
void CLptModeDetect::ComposeAdvice(int flags, bool ecpChecked)
{
    const bool mayWork = (flags & (kSppBidirectional | kEcpByteMode)) != 0 || !ecpChecked;
    m_advice = mayWork ? "This program MAY NOT work with the current parallel port mode setting in BIOS.  IF the I2C "
                         "communication problem CANNOT BE RESOLVED IN ANOTHER WAY (Correct device type and/or slave "
                         "address settings, reset or power cycle the EVM.), restart "
                       : "This program CANNOT work with the current parallel port mode setting in BIOS.  To establish "
                         "I2C communication you MUST restart ";
    m_advice += "this computer and enter the BIOS setup program.";
    m_advice += "  Change the LPT1 parallel port ( base address: 0x378 ) to ECP mode or to BI-DIRECTIONAL mode (also "
                "called PS/2 mode or BYTE mode).  If one of these two modes is already selected, change to the "
                "opposite mode.";
    m_advice += "\n\n" + m_report;
}
