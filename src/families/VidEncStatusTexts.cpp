/*
 * Turns a status value into display text by looking the control id up first in the word table,
 * then in the list of ids shown as numbers.
 */
#include "families/VidEncStatusTexts.h"

#include "res/EncoderIds.h"

#include <array>
#include <string_view>

namespace {

// The words for a non-zero and for a zero value.
constexpr std::array<std::string_view, 5> kNonZero = {"Connected", "Connected", "No Data Pending", "No Data Pending",
                                                      "Both edges of LLC"};
// Runs parallel to kNonZero: entry n of both arrays serves the same control, so the two must
// change together.
constexpr std::array<std::string_view, 5> kZero = {"NOT Connected", "NOT Connected", "Data Pending", "Data Pending",
                                                   "Rising edge of LLC"};

struct CWordEntry {
    int controlId;
    std::size_t entry;
};
constexpr CWordEntry kWords[] = {
    {IDC_ST_COMPOSITE, 0}, {IDC_ST_SVIDEO, 1}, {IDC_ST_CC_EVEN, 2}, {IDC_ST_CC_ODD, 3},
    {IDC_DI_LATCHING_MODE, 4},
};
constexpr int kNumbers[] = {IDC_ST_DEVICE_ID, IDC_ST_REVISION_ID, IDC_ST_FIELD_SEQUENCE};

} // namespace

std::string VidEncStatusText(int controlId, DWORD value)
{
    for (const CWordEntry& word : kWords)
        if (word.controlId == controlId)
            return std::string(value != 0 ? kNonZero[word.entry] : kZero[word.entry]);
    // The cast to int makes the number signed: 0xFFFFFFFF shows as -1.
    for (int id : kNumbers)
        if (id == controlId)
            return std::to_string(static_cast<int>(value));
    return {};
}
