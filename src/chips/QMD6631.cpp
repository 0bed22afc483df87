/*
 * Adds to the shared decoder code a genlock choice, two vertical blanking up-downs and a firmware
 * check. The page methods run the base version first and then handle their own controls on the
 * Synchronization page, so what they set there comes last. Both blanking fields pass through one
 * pair of conversions between slider position and sign-and-magnitude byte.
 */
#include "chips/QMD6631.h"

#include "decoder/VidDecPage.h"
#include "device/DataXfer.h"

namespace {

constexpr int kGlcoRadio = 1675;
constexpr int kRtc1Radio = 1688;
constexpr int kSyncShown[] = {1745, 1675, 1679, 1031, 1032, 1746, 1033, 1034, 1747, 1685, 1748};
constexpr int kSVideoNote = 1985;
struct CVblank {
    DWORD field;
    int spin;
    int edit;
};
// Each row ties a field to its up-down and edit, so the range, the load and the apply loop over
// the same pairs.
constexpr CVblank kVblank[] = {{37, 1016, 1017}, {38, 1018, 1019}};

} // namespace

CQMD6631::CQMD6631(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CQMD4402(deviceIndex, familyCode, chipNumber, i2cAddress, partName, older_decoder::Qmd6631())
{
}

DWORD CQMD6631::VblankPositionToField(int position)
{
    // Position 127 is zero. Above it the distance is the value: 130 gives 3. Below it bit 7 is the
    // sign: 126 gives 0x81 (-1) and 0 gives 0xFF (-127).
    return position < 127 ? static_cast<DWORD>(0xFF - position) : static_cast<DWORD>(position - 127);
}

int CQMD6631::VblankFieldToPosition(DWORD value)
{
    // 0x80 is minus zero. It is folded onto 0 and so shows as 127; unfolded, the formula for
    // negative values would give the same position, 255 - 128.
    const DWORD v = value == 0x80 ? 0 : value & 0xFF;
    return v < 0x80 ? static_cast<int>(v) + 127 : 255 - static_cast<int>(v);
}

int CQMD6631::CheckSiliconRev()
{
    BYTE major = 0;
    BYTE minor = 0;
    CDataXfer* transfer = GetDataXfer();
    // A missing transfer object or a failed read counts as unknown silicon, and the minor byte is
    // read only if the major one came.
    if (transfer == nullptr || transfer->ReadBlock(kMajorRevision, 1, &major, -1, GetRepeatedStart()) != 0
        || transfer->ReadBlock(kMinorRevision, 1, &minor, -1, GetRepeatedStart()) != 0)
        return 1;
    return major == 0x01 && minor == 0x03 ? 0 : 1;
}

void CQMD6631::InitPropPage(DWORD pageIndex)
{
    CQMD4402::InitPropPage(pageIndex);
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    if (pageIndex == 1)
        page->ShowControl(1, kSVideoNote);
    if (pageIndex == 5) {
        // Runs after the base call, which hides several of these controls when the table has no
        // crop support.
        for (int id : kSyncShown)
            page->ShowControl(1, id);
        page->ShowControl(0, kRtc1Radio);
        for (const CVblank& vblank : kVblank)
            page->SetSpinRange(vblank.spin, 0, 254, vblank.edit, 4);
    }
}

void CQMD6631::UpdateRegsFromPage(CDataXfer* xfer)
{
    CQMD4402::UpdateRegsFromPage(xfer);
    if (auto* sync = dynamic_cast<CVidDecPage*>(GetPropPage(5))) {
        // Any radio value other than 1, "none chosen" (-1) included, writes 0.
        xfer->SetField(76, sync->Value(kGlcoRadio) == 1 ? 1 : 0);
        for (const CVblank& vblank : kVblank)
            xfer->SetField(vblank.field, VblankPositionToField(sync->Value(vblank.spin)));
    }
}

void CQMD6631::UpdatePageFromRegs(CDataXfer* xfer)
{
    CQMD4402::UpdatePageFromRegs(xfer);
    if (auto* sync = dynamic_cast<CVidDecPage*>(GetPropPage(5))) {
        const DWORD rtc = xfer->GetField(76);
        sync->Value(kGlcoRadio) = rtc < 2 ? static_cast<int>(rtc) : -1;
        for (const CVblank& vblank : kVblank) {
            const int position = VblankFieldToPosition(xfer->GetField(vblank.field));
            sync->Value(vblank.spin) = position;
            // The edit shows the signed value: position 126 reads as -1.
            sync->Value(vblank.edit) = position - 127;
        }
    }
}
