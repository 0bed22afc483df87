/*
 * Turns status bits and codes into display words by table lookup. Each lookup confines its index
 * first: status indexes and standard codes outside their tables give empty text, and
 * copy-protection codes are masked to the table's size.
 */
#include "decoder/VidDecStatusTexts.h"

#include <iterator>

namespace {

// The position of a row is its status index, so the empty rows must stay to keep the later ones in
// place.
constexpr CStatusWord kStatusWords[16] = {
    {"", ""},
    {"VCR Mode", "TV Mode"},
    {"Frozen", "NOT Frozen"},
    {"Detected", "NOT Detected"},
    {"", ""},
    {"Locked", "NOT Locked"},
    {"Locked", "NOT Locked"},
    {"Locked", "NOT Locked"},
    {"Detected", "NOT Detected"},
    {"50 Hz", "60 Hz"},
    {"Odd Field", "Even Field"},
    {"Line-Alternating", "Non-Alternating"},
    {"225 deg", "135 deg"},
    {"Set", "NOT Set"},
    {"Weak Signal", "Not Weak Signal"},
    {"Changed", "No change"},
};

constexpr const char* kStandardNames[] = {"(M)NTSC", "(B,D,G,H,I)PAL", "(M)PAL", "(Nc)PAL", "NTSC 4.43", "SECAM"};

constexpr const char* kNone = "No copy protection";
constexpr const char* kAgc = "AGC Process present";
constexpr const char* kStripe2 = "Colorstripe Process Type 2 present";
constexpr const char* kStripe3 = "Colorstripe Process Type 3 present";
constexpr const char* kAgcStripe2 = "AGC Process and Colorstripe Process Type 2 present";
constexpr const char* kAgcStripe3 = "AGC Process and Colorstripe Process Type 3 present";
constexpr const char* kReserved = "Reserved";

constexpr const char* kTwoBit[4] = {kNone, kAgc, kAgcStripe2, kAgcStripe3};
// Bit 2 adds AGC to the stripe value in the low bits: code 5 is AGC with stripe value 1, type 2.
// Stripe value 3 is reserved.
constexpr const char* kAgcHigh[8] = {kNone, kStripe2, kStripe3, kReserved, kAgc, kAgcStripe2, kAgcStripe3, kReserved};
// The stripe value sits above the AGC bit and is numbered differently from the table before: type
// 3 is value 3 here, and value 2 is reserved. Code 6 is therefore type 3 without AGC.
constexpr const char* kAgcLow[8] = {kNone, kAgc, kStripe2, kAgcStripe2, kReserved, kReserved, kStripe3, kAgcStripe3};

} // namespace

const CStatusWord& VidDecStatusWord(int index)
{
    // Static, because the function returns a reference that has to outlive the call.
    static constexpr CStatusWord kEmpty = {"", ""};
    return index >= 0 && index < static_cast<int>(std::size(kStatusWords)) ? kStatusWords[index] : kEmpty;
}

std::string VidDecStatusText(int index, DWORD value)
{
    const CStatusWord& word = VidDecStatusWord(index);
    return value != 0 ? word.set : word.clear;
}

std::string VidDecStandardName(DWORD code)
{
    return code < std::size(kStandardNames) ? kStandardNames[code] : "";
}

std::string CopyProtectionTwoBitText(DWORD code)
{
    return kTwoBit[code & 3];
}

std::string CopyProtectionAgcHighText(DWORD code)
{
    return kAgcHigh[code & 7];
}

std::string CopyProtectionAgcLowText(DWORD code)
{
    return kAgcLow[code & 7];
}
