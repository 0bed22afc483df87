#pragma once
// A four-channel decoder of sheet type 5 (chip 10) on the family-port
// model at 0x88, until the QMD2290's own class lands: the direct fields of
// the Scaler and BT.656 Controls pages, and the chip's indirect records,
// each the low or the high byte of a 16-bit word of the internal memory
// (the record's last word says which), with the fields the Scaler page
// keeps there.
#include "decoder/FamilyPortChip.h"
#include "decoder/VidDecTestChip.h"

constexpr BYTE kQuadUnlockHigh = 0x5A;
constexpr BYTE kQuadUnlockLow = 0xA5;

class CVidDecQuadTestChip : public CVidDecTestChip {
public:
    struct CIndirectRow {
        DWORD position;
        DWORD byteHalf; // 0 low byte, 1 high byte
        DWORD address;
    };
    static constexpr CIndirectRow kIndirect[] = {
        {75, 0, 0x36A}, {74, 1, 0x36A}, {73, 1, 0x36D}, {69, 0, 0x36E},
        {70, 1, 0x36E}, {71, 0, 0x36F}, {72, 1, 0x36F},
    };

    CVidDecQuadTestChip() : CVidDecTestChip(10) { SetSheetType(5); }

    void LoadDeviceRegDB() override
    {
        CVidDecTestChip::LoadDeviceRegDB();
        CRegDB* db = GetRegDB1();
        db->SeekEntry(CRegDB::kSeekAppend);
        db->SetField(1, 552, 0, 1, 0x17, 5, "");
        db->SetField(1, 554, 0, 1, 0x17, 4, "");
        db->SetField(1, 553, 0, 1, 0x17, 3, "");
        db->SetField(1, 555, 0, 1, 0x17, 2, "");
        db->SetField(1, 557, 0, 1, 0x17, 1, "");
        db->SetField(1, 556, 0, 1, 0x17, 0, "");
        db->SetField(1, 558, 2, 8, 0x25, 0, "");
        db->SetField(1, 558, 0, 2, 0x26, 0, "");
        db->SetField(1, 559, 2, 8, 0x29, 0, "");
        db->SetField(1, 559, 0, 2, 0x2A, 0, "");
        db->SetField(1, 565, 0, 1, 0x1F, 6, "");
        db->SetField(1, 564, 0, 1, 0x1F, 5, "");
        db->SetField(1, 566, 0, 1, 0x1F, 4, "");
        db->SetField(1, 567, 0, 1, 0x1F, 3, "");
        db->SetField(1, 568, 0, 3, 0x1F, 0, "");
        db->SetEndMarker();
        CRegDB* ind = GetRegDB2();
        ind->SeekEntry(CRegDB::kSeekFirst); // the family keeps no indirect fields
        ind->SetField(1, 104, 0, 4, 75, 0, "");
        ind->SetField(1, 105, 0, 4, 75, 4, "");
        ind->SetField(1, 102, 0, 4, 74, 0, "");
        ind->SetField(1, 103, 0, 4, 74, 4, "");
        ind->SetField(1, 101, 0, 4, 73, 4, "");
        for (DWORD i = 0; i < 16; ++i)
            ind->SetField(1, static_cast<int>(85 + i), 0, 2, 69 + i / 4, (i % 4) * 2, "");
        ind->SetEndMarker();
    }
    void BuildIndRegMap() override
    {
        for (const CIndirectRow& row : kIndirect)
            Record(row.position, kBankIndirect).Init(row.position, "", "", 3, 0xFF, -1, 0, row.byteHalf);
    }
    void LoadIndRegAddrs() override
    {
        SetHasIndirect(true);
        for (const CIndirectRow& row : kIndirect)
            SetIndRegAddr(row.position, row.address);
    }
    bool WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base, bool pause,
                       DWORD extra) override
    {
        return WriteIndirectReg(offset, count, data, i2cAddress, base, pause, extra);
    }
    bool ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pause,
                      DWORD extra) override
    {
        return ReadIndirectReg(offset, count, data, i2cAddress, base, pause, extra);
    }
    void SetIndirectUnlock(bool on) override
    {
        // A refused lock word has been reported: the access it brackets
        // hears of it that way.
        const BYTE pair[2] = {on ? kQuadUnlockLow : BYTE{0}, on ? kQuadUnlockHigh : BYTE{0}};
        static_cast<void>(WriteIndirectReg(0xFF, 2, pair, GetI2CAddress(), 0x200, true, kBothBytes));
    }
};
