/*
 * Sets up a register file with write masks, read-only registers and fixed values, then installs a
 * read hook that computes the input counters. The hook works from the timing registers at the
 * moment of each bus read, so the counters follow a changed mode with no second copy to keep in
 * step. The fixed values go in through SetRegister, which ignores the masks, so read-only
 * registers can still be filled.
 */
#include "sim/SimQmv9902.h"

namespace {

// Registers whose bits are not all there (the rest read 0).
const struct {
    BYTE sub;
    // A 1 marks a bit the bus can change: 0xFF written to 0x1B stores 0xC3.
    BYTE mask;
} kMasks[] = {
    {0x1B, 0xC3}, {0x23, 0x3F}, {0x24, 0x3F}, {0x2B, 0xC3}, {0x2D, 0x0F}, {0x30, 0x07}, {0x33, 0x0F},
    {0x34, 0x0F}, {0x36, 0x87}, {0x38, 0x9F}, {0x39, 0x77}, {0x3D, 0x7F}, {0x4B, 0x77}, {0x50, 0x77},
    {0x51, 0x77}, {0x52, 0x77}, {0x53, 0x77}, {0x54, 0x77}, {0x55, 0x77}, {0x56, 0x77}, {0x57, 0x77},
    {0x71, 0xDF}, {0x74, 0xC7}, {0x77, 0xC7}, {0x79, 0x1F}, {0x7B, 0x07}, {0x84, 0x3F},
};
constexpr BYTE kReadOnly[] = {0x02, 0x7D, 0x7E, 0x7F, 0x80, 0x86, 0x87, 0x88, 0x89};

constexpr BYTE kVersion = 0x02;
constexpr BYTE kChipCtl = 0x03;
constexpr BYTE kTotalPixelMsb = 0x34, kTotalPixelLsb = 0x35;
constexpr BYTE kMode = 0x38;
constexpr BYTE kFrameFieldMsb = 0x39, kFrameSizeLsb = 0x3A;
constexpr BYTE kPixelCntMsb = 0x7D, kPixelCntLsb = 0x7E, kLineCntMsb = 0x7F, kLineCntLsb = 0x80;
constexpr BYTE kInterlaced = 0x80, kHsPositive = 0x40, kVsPositive = 0x20;

bool IsInterlacedMode(BYTE mode)
{
    return mode == 1 || mode == 4 || mode == 8; // 1080I, 525I, 625I
}

} // namespace

CSimQmv9902::CSimQmv9902()
{
    for (const auto& m : kMasks)
        SetWriteMask(m.sub, m.mask);
    for (BYTE sub : kReadOnly)
        SetReadOnly(sub);
    SetRegister(kVersion, kRevision);
    SetRegister(kChipCtl, 0x01); // out of reset
    SetRegister(0x86, kHsHigh & 0xFF);
    SetRegister(0x87, kHsHigh >> 8);
    SetRegister(0x88, kVsHigh & 0xFF);
    SetRegister(0x89, kVsHigh >> 8);
    SetReadHook([this](BYTE sub) -> std::optional<BYTE> {
        const unsigned pixels = (GetRegister(kTotalPixelMsb) & 0x0F) << 8 | GetRegister(kTotalPixelLsb);
        // Bits 6:4 of 0x39 are the high part: 0x40 there and 0x65 in 0x3A give 0x465, 1125 lines.
        // 0x7F then reads 0x64, or 0xE4 in an interlaced mode.
        const unsigned lines = ((GetRegister(kFrameFieldMsb) >> 4) & 0x07) << 8 | GetRegister(kFrameSizeLsb);
        switch (sub) {
        case kPixelCntMsb: return static_cast<BYTE>(pixels >> 8);
        case kPixelCntLsb: return static_cast<BYTE>(pixels & 0xFF);
        case kLineCntMsb:
            return static_cast<BYTE>((lines >> 8) | kHsPositive | kVsPositive |
                                     (IsInterlacedMode(GetRegister(kMode) & 0x0F) ? kInterlaced : 0));
        case kLineCntLsb: return static_cast<BYTE>(lines & 0xFF);
        // With no value from the hook, Load goes on to the script or the stored byte.
        default: return std::nullopt;
        }
    });
}
