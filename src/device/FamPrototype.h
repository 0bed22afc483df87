#pragma once
// The prototype family (family code 0): a chip whose internal registers lie
// behind a 24-bit address on its VBUS: the address goes low byte first to
// sub-addresses 0xE8 to 0xEA and each data byte through 0xE0, the address
// sent again before every byte. Its property sheet has one page, the 3DYC
// Control Panel. No configuration builds a device of this family.
#include "device/Device.h"

#include <memory>

class CPrototypeSheet;
class CRegDB;

class CFamPrototype : public CDevice {
public:
    static constexpr BYTE kAddressLow = 0xE8;
    static constexpr BYTE kAddressMid = 0xE9;
    static constexpr BYTE kAddressHigh = 0xEA;
    static constexpr BYTE kData = 0xE0;
    static constexpr BYTE kDataIncrement = 0xE1;

    CFamPrototype(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                  const std::string& partName);
    ~CFamPrototype() override;

    // One byte at a time, the address before each. A byte whose transfer
    // fails is reported and ends the transfer: no later byte goes out, and
    // a read that did not get every byte stores none.
    [[nodiscard]] bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD address,
                                     bool pausePoller, DWORD extra) override;
    [[nodiscard]] bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD address,
                                    bool pausePoller, DWORD extra) override;
    CRegDB* GetRegDB2() override { return m_regDB2.get(); }

    // The direct transfer maps its fields by database 1, the indirect one
    // by database 2.
    void AttachRegDBs();
    // Both catalogues are empty in this family.
    void LoadFamilyRegDB();
    void SetupPropSheet();
    CPrototypeSheet* GetPropSheet() const { return m_sheet.get(); }
    CRegDB* GetRegDB1() const { return m_regDB1.get(); }
    const DWORD* GetFieldTable() const;
    // The low byte of the address into *low; the address without it.
    static DWORD SplitIndirectAddress(DWORD address, BYTE* low);

private:
    std::unique_ptr<CPrototypeSheet> m_sheet;
    std::unique_ptr<CRegDB> m_regDB1;
    std::unique_ptr<CRegDB> m_regDB2;
};
