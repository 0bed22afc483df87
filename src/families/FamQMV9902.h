#pragma once
// The video DAC family (family code 8): the layer between the device base
// and the QMV9902 chip. It owns the family's two bit-field databases (the
// first holds the catalogue that maps the chip's registers to the numbered
// fields every page works with, the second stays empty) and the family's
// property sheet of five pages.
#include "device/Device.h"

#include <memory>
#include <string>

class CMyPage;
class CQMV9902Sheet;
class CRegDB;

// One piece of a catalogue field: RDWR (1 written to the chip, 0 only read
// back), field number, bit position in the field, width, register, bit
// position in the register.
struct CQMV9902FieldPiece {
    DWORD rdwr;
    int field;
    DWORD fieldPos;
    DWORD width;
    DWORD reg;
    DWORD regPos;
};

class CFamQMV9902 : public CDevice {
public:
    CFamQMV9902(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    ~CFamQMV9902() override;

    // The family's set-up after the register map, in this order.
    void AttachRegDBs();
    void LoadFamilyRegDB();
    void SetupPropSheet(DWORD unused);

    CQMV9902Sheet* GetPropSheet() const { return m_sheet.get(); }
    const DWORD* GetFieldTable() const;
    // Page `index` of the sheet, null past the last page or without a sheet.
    CMyPage* GetPage(DWORD index) const;
    CRegDB* GetRegDB() const { return m_regDB.get(); }
    CRegDB* GetSecondRegDB() const { return m_regDB2.get(); }

    // The catalogue, in its order: 226 pieces of 163 fields.
    static const CQMV9902FieldPiece* Catalogue(DWORD* count);

private:
    std::unique_ptr<CRegDB> m_regDB;
    std::unique_ptr<CRegDB> m_regDB2;
    std::unique_ptr<CQMV9902Sheet> m_sheet;
};
