#pragma once
// A decoder of the family on a plain register chip at 0x88: every direct
// register read/write, the family's fields, plus the IF compensation fields
// 511 to 520 on registers 0x90 to 0x95, the sync-page conversions as "%d",
// and a chip number and invert count of the test's choice. Its own sheet is
// the nine-page sheet of type 1.
#include "decoder/DecoderTrace.h"
#include "decoder/FamVidDec.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "support/BusFixture.h"

#include <cstdlib>
#include <memory>

constexpr BYTE kTestDecoder = 0x88;

class CVidDecTestChip : public CFamVidDec {
public:
    explicit CVidDecTestChip(DWORD chip = 1) : CFamVidDec(0, kFamilyVidDec, chip, kTestDecoder, "QMD4402PFP")
    {
        SetSheetType(1);
    }
    void BuildRegMap() override
    {
        for (DWORD r = 0; r < kDirectRegCount; ++r)
            Record(r).Init(r, "", "", kRegReadable | kRegWritable, 0xFF, -1, 0, 0xFFFFFFFF);
    }
    void LoadDeviceRegDB() override
    {
        CRegDB* db = GetRegDB1();
        db->SeekEntry(CRegDB::kSeekAppend);
        // 511 on/off, 512 mode, 513..518 gains (4 bits each), 519, 520.
        db->SetField(1, 511, 0, 1, 0x90, 0, "");
        db->SetField(1, 512, 0, 1, 0x90, 1, "");
        db->SetField(1, 519, 0, 1, 0x90, 2, "");
        db->SetField(1, 520, 0, 1, 0x90, 3, "");
        for (DWORD i = 0; i < 6; ++i)
            db->SetField(1, 513 + i, 0, 4, 0x91 + i / 2, (i % 2) * 4, "");
        db->SetEndMarker();
    }
    std::string SpinToEdit(DWORD, int value) override { return std::to_string(value); }
    int EditToSpin(DWORD, const std::string& text) override
    {
        return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    }
    int GetPageDefault1() override { return 166; }
    int GetPageDefault2() override { return 23; }
};

inline std::unique_ptr<CVidDecTestChip> MakeVidDecTestChip(DWORD chip = 1, DWORD invertCount = 0)
{
    auto device = std::make_unique<CVidDecTestChip>(chip);
    device->SetAgcInvertCount(invertCount);
    device->CreateRegMapPage(nullptr, 0);
    device->CreateDataXfers();
    RunFamilySetUp(*device);
    return device;
}
