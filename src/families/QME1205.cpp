/*
 * Describes an encoder chip to the register framework. The constructor prepares the register map
 * title, and BuildRegMap expands a compact table of runs into one record per register, then
 * applies the test exceptions. The reset is a plain wait, the line count goes to the family class,
 * and the page and indirect hooks are stubs.
 */
#include "families/QME1205.h"

#include "shell/LumbraDoc.h"

#include <cstdio>
#include <initializer_list>

namespace {

constexpr BYTE kReadOnly = kRegReadable;
constexpr BYTE kReadWriteTested = kRegReadable | kRegWritable | kRegTested;
constexpr BYTE kReadWrite = kRegReadable | kRegWritable;

// Consecutive registers from `first`, one name each, of one access and mask.
struct CRegisterRun {
    // Address of the first name. The name at position n belongs to first + n, so a gap in the
    // addresses, or a change of access or mask, needs a new run.
    DWORD first;
    std::initializer_list<const char*> names;
    BYTE access;
    BYTE mask;
};

// A mask holds every bit that a field of the chip's databases writes, so a
// saved dataset keeps it.
const CRegisterRun kRegisterMap[] = {
    {0x00, {"DEV_ID", "REV_ID", "STATUS"}, kReadOnly, 0xFF},
    {0x3A, {"F_CONTROL"}, kReadWriteTested, 0xFF},
    {0x5A,
     {"C_PHASE", "GAIN_U", "GAIN_V", "BLACK_LEVEL", "BLANK_LEVEL", "GAIN_Y", "X_COLOR", "M_CONTROL", "BSTAMP",
      "S_CARR1", "S_CARR2", "S_CARR3", "S_CARR4"},
     kReadWriteTested, 0xFF},
    {0x6B, {"LN_SEL"}, kReadWriteTested, 0x1F},
    {0x6C, {"SYN_CTRL0", "RCML21", "HTRIGGER0"}, kReadWriteTested, 0xFF},
    {0x6F, {"HTRIGGER1"}, kReadWriteTested, 0x07},
    {0x70, {"VTRIGGER", "BMRQ", "EMRQ", "BEMRQ"}, kReadWriteTested, 0xFF},
    {0x77, {"BRCV", "ERCV", "BERCV", "FLEN", "FAL", "LAL", "FLAL", "SYN_CTRL1"}, kReadWriteTested, 0xFF},
    {0x90,
     {"SCM", "SLPF", "SPPL", "SLPH", "DLPF", "DPPL", "DLPH", "VDTAL", "VDTAH", "HDTAL", "HDTAH", "VOFS", "HOFS",
      "NLR"},
     kReadWriteTested, 0xFF},
    {0x9E, {"TEST1", "TEST2", "TEST3"}, kReadWrite, 0x00},
};

// The registers the register tests leave alone although the pages write
// them: sub-address, test mask.
constexpr CRegTestRow kQme1205RegisterTests[] = {{0x6B, 0x00}, {0x6C, 0x00}, {0x6D, 0x00}, {0x6E, 0x00}, {0x6F, 0x00}};

} // namespace

CQME1205::CQME1205(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CFamVidEnc(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    char address[16];
    std::snprintf(address, sizeof address, "(0x%2.2X)", i2cAddress);
    m_title = partName + " " + address + " Register Map";
    SetAddrMode(2);
}

void CQME1205::InitPropPage(DWORD) {}
void CQME1205::UpdateRegsFromPage(CDataXfer*) {}
void CQME1205::UpdatePageFromRegs(CDataXfer*) {}

void CQME1205::BuildRegMap()
{
    for (const CRegisterRun& run : kRegisterMap) {
        DWORD reg = run.first;
        // The address advances with each name: the run at 0x5A has 13 names and so ends at 0x66. A
        // name inserted or dropped shifts all later ones in its run.
        for (const char* name : run.names) {
            Record(reg).Init(reg, name, "", run.access, run.mask, -1, 0, 0xFFFFFFFF);
            ++reg;
        }
    }
    // Comes after the loop because its rows concern 0x6B to 0x6F, which the loop has just set up
    // as tested.
    LoadRegTests(kQme1205RegisterTests);
}

void CQME1205::ResetDevice(DWORD milliseconds)
{
    // Only 16 bits survive, so 65536 waits 0 ms and 70000 waits 4464 ms.
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
}

void CQME1205::SetDeviceFlag(DWORD) {}
bool CQME1205::WriteIndirect(BYTE, WORD, const BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
// Returns false with the caller's buffer left as it was.
bool CQME1205::ReadIndirect(BYTE, WORD, BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
void CQME1205::BuildIndRegMap() {}
void CQME1205::LoadIndRegAddrs() {}

bool CQME1205::WriteLineCount(WORD count, DWORD pausePoller)
{
    return CFamVidEnc::WriteLineCount(count, pausePoller);
}
