#include "chips/QMD6637.h"

#include "chips/QMD6637Tables.h"
#include "device/DataXfer.h"

#include <iterator>

namespace {

constexpr int kFirstFullRom = 4;

// Input codes in the order of the Analog Video page's input list.
constexpr BYTE kInputCodes[] = {0x01, 0x05, 0x09, 0x0C, 0x46, 0x85, 0x95};

} // namespace

CQMD6637::CQMD6637(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CQMD6634(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    SetSheetType(3);
    SetDeviceClassName(kClassName);
}

bool CQMD6637::CheckFirmwareVersion()
{
    return (GetDataXfer()->GetField(kFieldRom) & 0xFF) >= kFirstFullRom;
}

void CQMD6637::BuildRegMap()
{
    CQMD6634::BuildRegMap();
    for (BYTE reg : qmd6637::RemovedRegisters())
        ClearRegEntry(reg);
    LoadRegMap(qmd6637::RegisterChanges());
    LoadRegTests(qmd6637::RegisterTests());
}

void CQMD6637::BuildIndRegMap()
{
    CQMD6634::BuildIndRegMap();
    LoadIndRegMap(qmd6637::IndirectRegisters(), 0);
}

void CQMD6637::LoadIndRegAddrs()
{
    CQMD6634::LoadIndRegAddrs();
    CDecoderChip::LoadIndRegAddrs(qmd6637::IndirectRegisters());
}

void CQMD6637::LoadDeviceRegDB()
{
    CQMD6634::LoadDeviceRegDB();
    if (CRegDB* db = GetRegDB1())
        ApplyFieldEdits(*db, qmd6637::DirectFieldEdits());
    if (CRegDB* db = GetRegDB2())
        ApplyFieldEdits(*db, qmd6637::IndirectFieldEdits());
}

// A version that could not be read (-1) leaves the map as it is; any other
// below 4, negative ones too, is an older ROM.
void CQMD6637::AdaptToRomVersion(int version)
{
    if (version == -1 || version >= kFirstFullRom)
        return;
    for (BYTE reg : qmd6637::RegistersBeforeRom4())
        SetRegAccess(reg, 0);
    BuildRegLists();
    // The edits are made again on the family's rows, never on edited ones.
    ResetRegDBs();
    LoadFamilyRegDB();
    LoadDeviceRegDB();
}

int CQMD6637::StdCodeToIndex(CDataXfer* directXfer)
{
    const DWORD code = directXfer->GetField(kFieldInput);
    for (std::size_t i = 0; i < std::size(kInputCodes); ++i)
        if (kInputCodes[i] == code)
            return static_cast<int>(i);
    return -1;
}
