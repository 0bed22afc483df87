/*
 * Describes the chip's registers as constant tables and turns them into the device's register map.
 * One table holds what both boards share, two alternatives name the channel registers for one
 * board or the other, and a last one adds test and status registers in extended mode. The
 * constructors settle the options and the title, and the map builder then asks the base class
 * which board and mode apply to pick the tables. The remaining overrides are empty or report
 * failure, because the chip has nothing for them to do.
 */
#include "families/QMA7720.h"

#include <cstdio>

namespace {

constexpr BYTE kReadOnly = 0x02;
// The access values are bit sets: bit 0 is what a writable register has beyond a read-only one.
constexpr BYTE kReadWrite = 0x03;
// Read-write access with bit 7 added. TEST REGISTER, POWER CONTROL, SOG CLAMP and the writable
// extended registers go without that bit.
constexpr BYTE kReadWriteTested = 0x83;

// One row of the register map. The group is 0 for the two PLL DIVIDE registers, 0x01 and 0x02, and
// -1 for the others.
struct CQma7720RegDef {
    BYTE sub;
    const char* name;
    BYTE access;
    BYTE mask;
    int group;
    BYTE defaultValue;
};

// The registers both boards have, in sub-address order.
constexpr CQma7720RegDef kCommonRegs[] = {
    {0x00, "CHIP REVISION", kReadOnly, 0xFF, -1, 0x00},
    {0x01, "PLL DIVIDE MSB", kReadWriteTested, 0xFF, 0, 0x69},
    {0x02, "PLL DIVIDE LSB", kReadWriteTested, 0xF0, 0, 0xD0},
    {0x03, "PLL CONTROL", kReadWriteTested, 0xF0, -1, 0x48},
    {0x04, "PHASE SELECT", kReadWriteTested, 0xF8, -1, 0x80},
    {0x05, "CLAMP START", kReadWriteTested, 0xFF, -1, 0x80},
    {0x06, "CLAMP WIDTH", kReadWriteTested, 0xFF, -1, 0x80},
    {0x07, "HSYNC OUTPUT WIDTH", kReadWriteTested, 0xFF, -1, 0x20},
    {0x0E, "SYNC CONTROL", kReadWriteTested, 0xFF, -1, 0x40},
    {0x0F, "PLL AND CLAMP CONTROL", kReadWriteTested, 0xFF, -1, 0x4E},
    {0x10, "SYNC ON GREEN THRESHOLD", kReadWriteTested, 0xFF, -1, 0xB8},
    {0x11, "SYNC SEPERATOR THRESHOLD", kReadWriteTested, 0xFF, -1, 0x20},
    {0x12, "PRE-COAST", kReadWriteTested, 0xFF, -1, 0x00},
    {0x13, "POST-COAST", kReadWriteTested, 0xFF, -1, 0x00},
    {0x14, "SYNC DETECT STATUS", kReadOnly, 0xFF, -1, 0x00},
    {0x15, "OUTPUT FORMATTER", kReadWriteTested, 0x0E, -1, 0x00},
    {0x16, "TEST REGISTER", kReadWrite, 0xFF, -1, 0x00},
    {0x19, "INPUT MUX SELECT 1", kReadWriteTested, 0xFF, -1, 0x00},
    {0x1A, "INPUT MUX SELECT 2", kReadWriteTested, 0x05, -1, 0x00},
    {0x1D, "FINE OFFSET LSB", kReadWriteTested, 0x3F, -1, 0x00},
    {0x21, "HSYNC OUTPUT START", kReadWriteTested, 0xFF, -1, 0x09},
    {0x22, "LOOP RESISTOR CONTROL", kReadWriteTested, 0x0F, -1, 0x00},
    {0x26, "ALC ENABLE", kReadWriteTested, 0x80, -1, 0x00},
    {0x28, "ALC FILTER", kReadWriteTested, 0x7F, -1, 0x00},
    {0x2A, "FINE CLAMP", kReadWriteTested, 0x07, -1, 0x00},
    {0x2B, "POWER CONTROL", kReadWrite, 0x7F, -1, 0x00},
    {0x2C, "TRIM CONTROL", kReadWriteTested, 0xFF, -1, 0x00},
    {0x2D, "COARSE CLAMP CONTROL", kReadWriteTested, 0xC7, -1, 0x00},
    {0x2E, "SOG CLAMP", kReadWrite, 0x80, -1, 0x00},
    {0x31, "ALC PLACEMENT", kReadWriteTested, 0xFF, -1, 0x00},
};

// The channel registers, with the DVB board's names.
constexpr CQma7720RegDef kDvbChannelRegs[] = {
    {0x08, "RED(2) FINE GAIN", kReadWriteTested, 0xFF, -1, 0x80},
    {0x09, "GRN    FINE GAIN", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0A, "BLU(2) FINE GAIN", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0B, "RED(2) FINE OFFSET", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0C, "GRN    FINE OFFSET", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0D, "BLU(2) FINE OFFSET", kReadWriteTested, 0xFF, -1, 0x80},
    {0x1B, "RED(2) AND GRN COARSE GAIN", kReadWriteTested, 0xFF, -1, 0x55},
    {0x1C, "BLU(2) COARSE GAIN", kReadWriteTested, 0x0F, -1, 0x05},
    {0x1E, "RED(2) COARSE OFFSET", kReadWriteTested, 0x3F, -1, 0x20},
    {0x1F, "GRN    COARSE OFFSET", kReadWriteTested, 0x3F, -1, 0x20},
    {0x20, "BLU(2) COARSE OFFSET", kReadWriteTested, 0x3F, -1, 0x20},
};

// The same registers with the other board's names.
constexpr CQma7720RegDef kOtherChannelRegs[] = {
    {0x08, "BLU FINE GAIN", kReadWriteTested, 0xFF, -1, 0x80},
    {0x09, "GRN FINE GAIN", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0A, "RED FINE GAIN", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0B, "BLU FINE OFFSET", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0C, "GRN FINE OFFSET", kReadWriteTested, 0xFF, -1, 0x80},
    {0x0D, "RED FINE OFFSET", kReadWriteTested, 0xFF, -1, 0x80},
    {0x1B, "BLU AND GREEN COARSE GAIN", kReadWriteTested, 0xFF, -1, 0x55},
    {0x1C, "RED COARSE GAIN", kReadWriteTested, 0x0F, -1, 0x05},
    {0x1E, "BLU COARSE OFFSET", kReadWriteTested, 0x3F, -1, 0x20},
    {0x1F, "GRN COARSE OFFSET", kReadWriteTested, 0x3F, -1, 0x20},
    {0x20, "RED COARSE OFFSET", kReadWriteTested, 0x3F, -1, 0x20},
};

// Test and status registers, in the map only in extended mode.
constexpr CQma7720RegDef kExtendedRegs[] = {
    {0x17, "PHASE STATUS", kReadOnly, 0xFF, -1, 0x00},
    {0x18, "PHASE STATUS", kReadOnly, 0xFF, -1, 0x00},
    {0x23, "ALC RED MSB", kReadWrite, 0x3F, -1, 0x00},
    {0x24, "ALC GREEN MSB", kReadWrite, 0x3F, -1, 0x00},
    {0x25, "ALC BLUE MSB", kReadWrite, 0xFF, -1, 0x00},
    {0x27, "ALC BLUE LSB", kReadWrite, 0xFF, -1, 0x00},
    {0x29, "ADC TEST CONTROL", kReadWrite, 0xFF, -1, 0x00},
    {0x2F, "COARSE CLAMP LEAKAGE", kReadWrite, 0xFF, -1, 0x00},
    {0x30, "SOG LEAKAGE", kReadWrite, 0x07, -1, 0x00},
};

// Pads a name with trailing spaces up to the width, so that "SOG CLAMP" at width 12 gains three. A
// name already that long or longer comes back unchanged, never cut.
std::string Padded(const char* name, std::size_t width)
{
    std::string text(name);
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

// Takes the options from the configuration and leaves all the work to the other constructor, so
// both build the title the same way.
CQMA7720::CQMA7720(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CQMA7720(deviceIndex, familyCode, chipNumber, i2cAddress, partName, CQMA7720Options::FromConfiguration())
{
}

// The options come from the caller here, so a device can be built without consulting the
// configuration.
CQMA7720::CQMA7720(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName, const CQMA7720Options& options)
    : CFamQMA7720(deviceIndex, familyCode, chipNumber, i2cAddress, partName, options)
{
    char address[16];
    // The address always prints as two hex digits: 0x0A gives "(0x0A)", seven bytes with the
    // terminator.
    std::snprintf(address, sizeof address, "(0x%2.2X)", i2cAddress);
    char title[96];
    // A very long part name is cut to fit: the title holds at most 95 characters and stays
    // terminated.
    std::snprintf(title, sizeof title, "%s %s Register Map", partName.c_str(), address);
    m_title = title;
    SetAddrMode(2);
}

void CQMA7720::BuildRegMap()
{
    // The sub-address both selects the record and is stored in it, so a sub-address listed twice
    // would initialise the same record again. The padded name is a temporary that lives only until
    // Init returns.
    auto define = [this](const CQma7720RegDef& reg, std::size_t width) {
        Record(reg.sub).Init(reg.sub, Padded(reg.name, width).c_str(), "", reg.access, reg.mask, reg.group,
                             reg.defaultValue, 0xFFFFFFFF);
    };
    // The common and channel tables share no sub-address, and together they define 41 registers
    // whichever board is fitted.
    for (const CQma7720RegDef& reg : kCommonRegs)
        define(reg, kNameWidth);
    // The two channel tables agree in sub-addresses, access, masks and defaults and differ only in
    // names: 0x08 is the red fine gain on the DVB board and the blue one on the other. A change to
    // a value in one table therefore belongs in the other too.
    if (IsDvbBoard())
        for (const CQma7720RegDef& reg : kDvbChannelRegs)
            define(reg, kNameWidth);
    else
        for (const CQma7720RegDef& reg : kOtherChannelRegs)
            define(reg, kOtherBoardWidth);
    // These nine registers fill the gaps left by the other tables, so an extended map runs from
    // 0x00 to 0x31 without a hole.
    if (IsExtendedMode())
        for (const CQma7720RegDef& reg : kExtendedRegs)
            define(reg, kNameWidth);
}

// The chip has no indirect registers, no device flag and no chip logic
// behind its pages.
void CQMA7720::LoadDeviceRegDB() {}
void CQMA7720::InitPropPage(DWORD) {}
void CQMA7720::UpdateRegsFromPage(CDataXfer*) {}
void CQMA7720::UpdatePageFromRegs(CDataXfer*) {}
void CQMA7720::SetDeviceFlag(DWORD) {}
// Reports failure without touching the bus, so a caller cannot mistake the call for a completed
// write.
bool CQMA7720::WriteIndirect(BYTE, WORD, const BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
// Fails in the same way and leaves the caller's buffer as it was, so its contents mean nothing
// after the call.
bool CQMA7720::ReadIndirect(BYTE, WORD, BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
void CQMA7720::BuildIndRegMap() {}
void CQMA7720::LoadIndRegAddrs() {}
