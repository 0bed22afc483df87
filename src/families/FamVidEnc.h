#pragma once
// The family of the video encoders (family code 4, "VID_ENC"): the QME1205
// and the two encoder modules derive from it. It holds the encoders'
// bit-field catalogue in the first of two field databases (the second stays
// empty), the six-page property sheet, and the line-count write that the
// real-time poller uses to copy a decoder's line count to the encoder.
//
// The device manager runs AttachRegDBs, LoadFamilyRegDB and SetupPropSheet
// after the register map, except for the encoder modules, which get no
// catalogue and no sheet.
#include "device/Device.h"

#include <memory>
#include <string>

class CMySheet;
class CRegDB;
class CVidEncSheet;

class CFamVidEnc : public CDevice {
public:
    // Registers the line count is written to: 0x7A takes its low eight
    // bits, bits 1:0 of 0x7D its bits 9:8.
    static constexpr DWORD kLineCountLow = 0x7A;
    static constexpr DWORD kLineCountHigh = 0x7D;

    CFamVidEnc(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress, const std::string& partName);
    ~CFamVidEnc() override;

    void AttachRegDBs();
    void LoadFamilyRegDB();
    void SetupPropSheet();
    CMySheet* GetPropSheet() const;
    CVidEncSheet* GetVidEncSheet() const { return m_sheet.get(); }
    CRegDB* GetFieldDB() const { return m_regDB.get(); }
    CRegDB* GetFieldDB2() const { return m_regDB2.get(); }
    const std::string& GetSheetCaption() const { return m_caption; }

    // Writes count - 1 into the encoder's 10-bit line-count field; the six
    // upper bits of 0x7D stay as the chip holds them. True when the chip
    // took both registers.
    [[nodiscard]] bool WriteLineCount(WORD count, DWORD pausePoller) override;

private:
    std::unique_ptr<CVidEncSheet> m_sheet;
    std::unique_ptr<CRegDB> m_regDB;
    std::unique_ptr<CRegDB> m_regDB2;
    const DWORD* m_fieldTable = nullptr;
    const DWORD* m_fieldTable2 = nullptr;
    std::string m_caption;
};
