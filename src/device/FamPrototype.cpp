/*
 * Reaches a chip's internal registers over the bus one byte at a time, putting the internal
 * address into three sub-addresses before each data byte. Both indirect transfers go through
 * WriteAddress, which keeps track of the sub-address in hand so that a bus exception is reported
 * against the right one. The class also owns two register databases, which give the direct and
 * indirect transfers their field maps, and a property sheet that is handed the second.
 */
#include "device/FamPrototype.h"

#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "platform/WaitCursor.h"
#include "regedit/PrototypeSheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Writes the three bytes of the internal address a; `sub` follows the
// register being written, for the report of a failure.
void WriteAddress(CI2CBus& bus, BYTE i2cAddress, DWORD a, bool pausePoller, BYTE& sub)
{
    // Set before each write, since the write may throw and the caller's handler reads it. Address
    // 0x123456 sends 0x56, 0x34 and 0x12; bits above 23 are dropped.
    sub = CFamPrototype::kAddressLow;
    bus.WriteReg(i2cAddress, CFamPrototype::kAddressLow, static_cast<BYTE>(a), pausePoller);
    sub = CFamPrototype::kAddressMid;
    bus.WriteReg(i2cAddress, CFamPrototype::kAddressMid, static_cast<BYTE>(a >> 8), pausePoller);
    sub = CFamPrototype::kAddressHigh;
    bus.WriteReg(i2cAddress, CFamPrototype::kAddressHigh, static_cast<BYTE>(a >> 16), pausePoller);
}

} // namespace

CFamPrototype::CFamPrototype(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                             const std::string& partName)
    : CDevice(deviceIndex, familyCode, chipNumber, i2cAddress, partName), m_regDB1(std::make_unique<CRegDB>()),
      m_regDB2(std::make_unique<CRegDB>())
{
}

// The sheet goes before the databases its page looks fields up in.
CFamPrototype::~CFamPrototype()
{
    // Members are destroyed in reverse order of declaration and m_sheet is declared first, so
    // without this reset it would outlive both databases.
    m_sheet.reset();
}

// Address 0x012345 puts 0x45 into *low and returns 0x012300; low must not be null.
DWORD CFamPrototype::SplitIndirectAddress(DWORD address, BYTE* low)
{
    *low = static_cast<BYTE>(address & 0xFF);
    return address & ~DWORD{0xFF};
}

const DWORD* CFamPrototype::GetFieldTable() const
{
    return m_regDB1->GetFieldTable();
}

void CFamPrototype::AttachRegDBs()
{
    // A transfer the device does not have is skipped.
    if (CDataXfer* direct = GetDataXfer())
        direct->SetFieldMap(m_regDB1->GetFieldTable());
    if (CDataXfer* indirect = GetIndDataXfer())
        indirect->SetFieldMap(m_regDB2->GetFieldTable());
}

void CFamPrototype::LoadFamilyRegDB()
{
    for (CRegDB* db : {m_regDB1.get(), m_regDB2.get()}) {
        // The end marker goes in at the first entry, which leaves the catalogue empty.
        db->SeekEntry(CRegDB::kSeekFirst);
        db->SetEndMarker();
    }
}

void CFamPrototype::SetupPropSheet()
{
    char label[16];
    std::snprintf(label, sizeof label, "(0x%2.2X)", GetI2CAddress());
    m_sheet = std::make_unique<CPrototypeSheet>(this, GetPartName() + " " + label + " Property Sheets",
                                                m_regDB2.get());
}

bool CFamPrototype::WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD address,
                                  bool pausePoller, DWORD)
{
    CWaitCursor wait;
    CI2CBus& bus = *Ctx().Bus();
    for (WORD i = 0; i < count; ++i) {
        const DWORD a = address + offset + i;
        BYTE sub = kAddressLow;
        try {
            WriteAddress(bus, i2cAddress, a, pausePoller, sub);
            sub = kData;
            bus.WriteReg(i2cAddress, kData, data[i], pausePoller);
        } catch (const CUserException& e) {
            // A refused address byte is named with its own value.
            const BYTE refused = sub == kData ? data[i] : static_cast<BYTE>(a >> (8 * (sub - kAddressLow)));
            // With a = 0x012345 and sub at 0xE9 the shift is 8 and the refused byte 0x23. Bytes
            // sent before this one are not undone.
            bus.ReportError(true, i2cAddress, sub, refused, e.GetCode());
            return false;
        }
    }
    return true;
}

bool CFamPrototype::ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD address,
                                 bool pausePoller, DWORD)
{
    CWaitCursor wait;
    CI2CBus& bus = *Ctx().Bus();
    // Read aside: the caller's bytes change only when every byte came.
    std::vector<BYTE> read(count);
    for (WORD i = 0; i < count; ++i) {
        const DWORD a = address + offset + i;
        BYTE sub = kAddressLow;
        try {
            WriteAddress(bus, i2cAddress, a, pausePoller, sub);
            sub = kData;
            bus.ReadReg(i2cAddress, kData, &read[i], pausePoller, GetRepeatedStart());
        } catch (const CUserException& e) {
            // The flag is true for a failed address write and false for a failed data read.
            bus.ReportError(!(sub == kData), i2cAddress, sub, 0, e.GetCode());
            return false;
        }
    }
    std::copy(read.begin(), read.end(), data);
    return true;
}
