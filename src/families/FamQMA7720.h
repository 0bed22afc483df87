#pragma once
// The family of the QMA7720 triple-channel graphics digitiser: its two
// bit-field databases (the first holds the whole catalogue, the second stays
// empty: the chip has no indirect registers) and its property sheet. Which
// board the chip sits on and whether the extended lists are shown are read
// from the configuration when the device is built; they decide the register
// map and which register each red and blue field reaches.
#include "device/Device.h"

#include <memory>

class CMyPage;
class CQMA7720Sheet;

// The configuration options that shape the digitiser's maps.
struct CQMA7720Options {
    bool dvbBoard = false;     // the device verification board: red and blue on the other register of each pair
    bool extendedMode = false; // the extended lists: nine test and status registers more

    // The options as the configuration holds them now (both off without one).
    static CQMA7720Options FromConfiguration();
};

class CFamQMA7720 : public CDevice {
public:
    CFamQMA7720(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName,
                const CQMA7720Options& options);
    ~CFamQMA7720() override;

    // Hands the first database's table to the direct shadow, the second's
    // to the indirect one.
    void AttachRegDBs();
    // The catalogue of the board in use.
    void LoadFamilyRegDB();
    // Builds the sheet, captioned "<part> (0xNN) Property Sheets".
    void SetupPropSheet();
    CQMA7720Sheet* GetPropSheet() const { return m_sheet.get(); }
    const DWORD* GetFieldTable() const;
    CMyPage* GetPage(int index) const;
    CRegDB* GetRegDB() const { return m_regDB.get(); }

    bool IsDvbBoard() const { return m_options.dvbBoard; }
    bool IsExtendedMode() const { return m_options.extendedMode; }

private:
    CQMA7720Options m_options;
    std::unique_ptr<CQMA7720Sheet> m_sheet;
    std::unique_ptr<CRegDB> m_regDB;
    std::unique_ptr<CRegDB> m_regDB2;
};
