/*
 * Gives the encoder family its field catalogue, its property sheet and its line-count write. The
 * constructor allocates two field databases and keeps raw pointers to their tables; attaching
 * hands those pointers to the direct and indirect transfer objects, and loading fills the first
 * database alone. The sheet is built on that first database, so the database has to outlive it.
 * The line count takes a separate path, straight to the I2C bus.
 */
#include "families/FamVidEnc.h"

#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "families/VidEncFieldTable.h"
#include "families/VidEncSheet.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"

#include <cstdio>
#include <new>

CFamVidEnc::CFamVidEnc(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                       const std::string& partName)
    : CDevice(deviceIndex, familyCode, chipNumber, i2cAddress, partName),
      m_regDB(new (std::nothrow) CRegDB), m_regDB2(new (std::nothrow) CRegDB)
{
    m_fieldTable = m_regDB ? m_regDB->GetFieldTable() : nullptr;
    m_fieldTable2 = m_regDB2 ? m_regDB2->GetFieldTable() : nullptr;
}

// The sheet's pages work on the databases and the device: the sheet goes
// first.
CFamVidEnc::~CFamVidEnc()
{
    // Members are destroyed in reverse order of declaration and the sheet is declared first, so
    // without these resets it would go last, after the databases it uses.
    m_sheet.reset();
    m_regDB.reset();
    m_regDB2.reset();
}

void CFamVidEnc::AttachRegDBs()
{
    if (CDataXfer* direct = GetDataXfer())
        direct->SetFieldMap(m_fieldTable);
    if (CDataXfer* indirect = GetIndDataXfer())
        indirect->SetFieldMap(m_fieldTable2);
}

void CFamVidEnc::LoadFamilyRegDB()
{
    if (!m_regDB)
        return;
    for (const CVidEncFieldRow& row : VidEncFieldTable())
        m_regDB->SetField(row.access, static_cast<int>(row.field), row.fieldBit, row.width, row.reg, row.regBit, "");
    m_regDB->SetEndMarker();
}

void CFamVidEnc::SetupPropSheet()
{
    char address[16];
    std::snprintf(address, sizeof address, "(0x%2.2X)", GetI2CAddress());
    m_caption = GetPartName() + " " + address + " Property Sheets";
    m_sheet.reset(new (std::nothrow) CVidEncSheet(this, m_caption, m_regDB.get()));
}

CMySheet* CFamVidEnc::GetPropSheet() const
{
    return m_sheet.get();
}

bool CFamVidEnc::WriteLineCount(WORD count, DWORD pausePoller)
{
    CI2CBus* bus = Ctx().Bus();
    if (bus == nullptr)
        return false;
    const bool pause = pausePoller != 0;
    const BYTE address = GetI2CAddress();
    // A count of 525 gives 524, or 0x20C: 0x0C goes to register 0x7A and 0x02 into bits 1:0 of
    // 0x7D.
    const WORD n = static_cast<WORD>(count - 1);
    const BYTE low = static_cast<BYTE>(n & 0xFF);
    const BYTE high = static_cast<BYTE>((n >> 8) & 0xFF);
    // An exception that carries no code is reported with the bus's last error instead.
    auto report = [bus, address](bool isWrite, DWORD sub, BYTE data, const CUserException& e) {
        bus->ReportError(isWrite, address, sub, data, e.GetCode() != 0 ? e.GetCode() : bus->GetLastError());
    };

    bool taken = true;
    try {
        bus->WriteReg(address, kLineCountLow, low, pause);
    } catch (const CUserException& e) {
        report(true, kLineCountLow, low, e);
        // The high register is still attempted after this failure, but the result stays false.
        taken = false;
    }
    BYTE byte = 0;
    try {
        bus->ReadReg(address, kLineCountHigh, &byte, pause, GetRepeatedStart());
    } catch (const CUserException& e) {
        // Without the register's upper bits a write would clear bit 8 of
        // the first and last active lines: nothing is written.
        report(false, kLineCountHigh, byte, e);
        return false;
    }
    // With 0xA5 read back and 0x02 as the new high bits, 0xA6 is written.
    const BYTE merged = static_cast<BYTE>((byte & 0xFC) | (high & 0x03));
    try {
        bus->WriteReg(address, kLineCountHigh, merged, pause);
    } catch (const CUserException& e) {
        report(true, kLineCountHigh, merged, e);
        return false;
    }
    return taken;
}
