/*
 * Builds the digitiser's databases and property sheet from options fixed at construction. The
 * board option picks the catalogue that fills the first database, whose table then serves the
 * direct shadow, the sheet and GetFieldTable. The second database is created and attached, but no
 * rows are loaded into it.
 */
#include "families/FamQMA7720.h"

#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "families/QMA7720Fields.h"
#include "families/QMA7720Sheet.h"
#include "shell/LumbraView.h"

#include <cstdio>

CQMA7720Options CQMA7720Options::FromConfiguration()
{
    CQMA7720Options options;
    // Without a view both options keep their false defaults.
    if (CLumbraView* view = CLumbraView::Get()) {
        options.dvbBoard = view->GetConfigDlg().IsDigitiserDvb();
        options.extendedMode = view->GetConfigDlg().IsExtendedMode();
    }
    return options;
}

CFamQMA7720::CFamQMA7720(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                         const std::string& partName, const CQMA7720Options& options)
    : CDevice(deviceIndex, familyCode, chipNumber, i2cAddress, partName), m_options(options),
      m_regDB(std::make_unique<CRegDB>()), m_regDB2(std::make_unique<CRegDB>())
{
}

// The explicit order is needed because m_sheet is declared before the databases: left to the
// members' own destruction, which runs in reverse, the sheet would go last.
CFamQMA7720::~CFamQMA7720()
{
    // The sheet's pages use the databases and the shadows: it goes first.
    m_sheet.reset();
    m_regDB.reset();
    m_regDB2.reset();
}

void CFamQMA7720::AttachRegDBs()
{
    if (CDataXfer* direct = GetDataXfer())
        direct->SetFieldMap(m_regDB->GetFieldTable());
    if (CDataXfer* indirect = GetIndDataXfer())
        indirect->SetFieldMap(m_regDB2->GetFieldTable());
}

// Rows go in from the first entry on, and the end marker follows the last one.
void CFamQMA7720::LoadFamilyRegDB()
{
    m_regDB->SeekEntry(CRegDB::kSeekFirst);
    for (const CQMA7720FieldRow& row : QMA7720Catalogue(m_options.dvbBoard))
        m_regDB->SetField(row.rdwr, row.field, row.fieldBit, row.width, row.reg, row.regBit, "");
    m_regDB->SetEndMarker();
}

void CFamQMA7720::SetupPropSheet()
{
    char address[16];
    std::snprintf(address, sizeof address, "(0x%2.2X)", GetI2CAddress());
    char caption[96];
    std::snprintf(caption, sizeof caption, "%s %s Property Sheets", GetPartName().c_str(), address);
    m_sheet = std::make_unique<CQMA7720Sheet>(this, caption, m_regDB.get());
}

const DWORD* CFamQMA7720::GetFieldTable() const
{
    return m_regDB->GetFieldTable();
}

// A negative index is turned away before the cast, which would make it a huge page number.
CMyPage* CFamQMA7720::GetPage(int index) const
{
    return m_sheet && index >= 0 ? m_sheet->GetPageByIndex(static_cast<DWORD>(index)) : nullptr;
}
