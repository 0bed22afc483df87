#pragma once
// A decoder of sheet type 4 (chip 11) on a plain register chip at 0x88,
// until the QMD6650's own class lands: the fields of its extra pages where
// the QMD6650's table puts them (and nothing else, so that no field of the
// common pages shares their bits), the version registers 0x70 and 0x71, its
// decoding of the standard status, and the page set-up steps of the chip
// that the pages depend on: the GPIO lists it refills, the SCART delay of
// 0 to 95 (handed to and from the page as the chip's class does it), the AFE
// Gain page without a chroma group, and the 3DYC / 3DNR controls of ROM 3
// and later.
#include "decoder/VidDecScartPage.h"
#include "decoder/VidDecTestChip.h"
#include "device/DataXfer.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"

class CVidDecQMD6650TestChip : public CVidDecTestChip {
public:
    CVidDecQMD6650TestChip() : CVidDecTestChip(11) { SetSheetType(4); }

    void LoadDeviceRegDB() override
    {
        struct Row {
            int field;
            DWORD fpos, width, reg, rpos;
        };
        static constexpr Row kRows[] = {
            {62, 0, 4, 0x3F, 0},  {80, 0, 8, 0x71, 0},   {426, 0, 8, 0x70, 0}, {347, 0, 1, 0x01, 0},
            {348, 0, 1, 0x01, 1}, {354, 0, 8, 0x10, 0},  {355, 0, 8, 0x11, 0}, {356, 0, 8, 0x12, 0},
            {358, 0, 8, 0x14, 0}, {369, 0, 3, 0x28, 5},  {370, 0, 1, 0x28, 3}, {371, 0, 1, 0x28, 1},
            {372, 0, 1, 0x28, 2}, {373, 0, 1, 0x28, 0},  {374, 0, 5, 0x29, 0}, {375, 0, 5, 0x2A, 0},
            {376, 0, 5, 0x2B, 0}, {377, 0, 7, 0x2C, 0},  {379, 0, 4, 0x2E, 4}, {380, 0, 4, 0x2E, 0},
            {382, 0, 1, 0x32, 1}, {383, 0, 1, 0x32, 0},  {489, 0, 1, 0x59, 2}, {490, 0, 2, 0x59, 0},
            {491, 0, 8, 0x5A, 0}, {492, 0, 8, 0x5B, 0},  {493, 0, 8, 0x5C, 0}, {494, 0, 8, 0x5D, 0},
            {495, 0, 8, 0x5E, 0}, {496, 0, 1, 0x0D, 7},  {497, 0, 1, 0x0D, 6}, {498, 0, 1, 0x0D, 5},
            {499, 0, 1, 0x0D, 2}, {501, 0, 8, 0x66, 0},  {502, 0, 8, 0x67, 0}, {504, 0, 8, 0x84, 0},
            {504, 8, 2, 0x86, 0}, {505, 0, 8, 0x85, 0},  {505, 8, 2, 0x86, 2}, {506, 0, 8, 0x8A, 0},
            {506, 8, 8, 0x8B, 0}, {507, 0, 8, 0x87, 0},  {508, 0, 8, 0x88, 0}, {509, 0, 8, 0x89, 0},
            {537, 0, 8, 0x98, 0}, {538, 0, 8, 0x99, 0},  {545, 0, 4, 0x59, 3},
        };
        CRegDB* db = GetRegDB1();
        db->SeekEntry(CRegDB::kSeekFirst);
        for (const Row& row : kRows)
            db->SetField(1, row.field, row.fpos, row.width, row.reg, row.rpos, "");
        // GPIO functions: two bits each, 384-387 in 0x35 ... 396-399 in 0x38.
        for (DWORD i = 0; i < 16; ++i)
            db->SetField(1, static_cast<int>(384 + i), 0, 2, 0x35 + i / 4, 6 - (i % 4) * 2, "");
        // Levels: 402-409 in 0x40, 410-417 in 0x41 (410 and 411 swapped).
        for (DWORD i = 0; i < 16; ++i) {
            const DWORD field = i == 8 ? 411 : i == 9 ? 410 : 402 + i;
            db->SetField(1, static_cast<int>(field), 0, 1, 0x40 + i / 8, 7 - i % 8, "");
        }
        // AFE gains.
        for (DWORD i = 0; i < 4; ++i) {
            db->SetField(1, static_cast<int>(418 + i), 0, 4, 0x46 + i, 4, "");
            db->SetField(1, static_cast<int>(422 + i), 0, 8, 0x4A + 2 * i, 0, "");
            db->SetField(1, static_cast<int>(422 + i), 8, 4, 0x4B + 2 * i, 0, "");
        }
        // IF compensation.
        db->SetField(1, 511, 0, 1, 0x90, 0, "");
        db->SetField(1, 512, 0, 1, 0x90, 1, "");
        db->SetField(1, 519, 0, 1, 0x90, 2, "");
        db->SetField(1, 520, 0, 1, 0x90, 3, "");
        for (DWORD i = 0; i < 6; ++i)
            db->SetField(1, static_cast<int>(513 + i), 0, 4, 0x91 + i / 2, (i % 2) * 4, "");
        db->SetEndMarker();
    }

    // The standard number of a status code: 1 to 7, 9 and 10; else 0.
    bool DecodeStandardStatus(BYTE status, BYTE* result3) override
    {
        const BYTE standard = status & 0x0F;
        result3[0] = (standard >= 1 && standard <= 7) || standard == 9 || standard == 10 ? standard : 0;
        result3[2] = status >> 7;
        return true;
    }

    void UpdatePageFromRegs(CDataXfer* xfer) override
    {
        if (auto* scart = ScartPage()) {
            for (const CVidDecScartPage::CDelay& delay : CVidDecScartPage::kDelays) {
                const int value = static_cast<int>(xfer->GetField(delay.field));
                scart->Value(delay.edit) = value;
                scart->Value(delay.spin) = delay.field == 377 ? value >> 1 : value;
            }
            scart->SetScartLowBit(static_cast<int>(xfer->GetField(377)));
        }
    }

    void UpdateRegsFromPage(CDataXfer* xfer) override
    {
        if (auto* scart = ScartPage())
            for (const CVidDecScartPage::CDelay& delay : CVidDecScartPage::kDelays)
                xfer->SetField(delay.field, static_cast<DWORD>(scart->Value(delay.edit)));
    }

    CVidDecScartPage* ScartPage() const
    {
        const CMySheet* sheet = GetPropSheet();
        if (sheet == nullptr || sheet->GetScartPageIndex() < 0)
            return nullptr;
        return dynamic_cast<CVidDecScartPage*>(GetPropPage(static_cast<DWORD>(sheet->GetScartPageIndex())));
    }

    void InitPropPage(DWORD pageIndex) override
    {
        CMyPage* page = GetPropPage(pageIndex);
        if (page == nullptr)
            return;
        static const char* const kFss[] = {"Logic 0", "Logic 1", "Logic Input"};
        static const char* const kFso[] = {"Logic 0", "Logic 1", "FSO Input", "Logic Input"};
        if (page->IsGpioPage()) {
            page->FillComboBox(1822, kFss, 3, 0);
            page->FillComboBox(1843, kFso, 4, 0);
        } else if (page->IsScartPage()) {
            for (int id : {2336, 1830, 1831, 2332, 1834, 1835})
                page->ShowControl(0, id);
            page->SetSpinRange(1841, 0, 47, 1840, 2);
        } else if (page->IsAfeGainPage()) {
            for (int id : {2020, 1796, 1797})
                page->ShowControl(0, id);
        } else if (page->Is3DYCNRPage() && GetDataXfer()->GetField(426) >= 3) {
            for (int id : {2302, 2305, 2308, 2309, 2314, 2315, 2316, 2317, 2306, 2310, 2318, 2319, 2339, 1000, 1003})
                page->ShowControl(1, id);
            page->SetSpinRange(2316, 0, 255, 2314, 3);
            page->SetSpinRange(2317, 0, 255, 2315, 3);
            page->SetSpinRange(2319, 0, 15, 2318, 2);
        }
    }
};
