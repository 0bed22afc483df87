#pragma once
// The chips of the configuration dialog's full lists that have a property
// sheet, each with its list and place there: tests that walk every sheet
// configure each in turn.
#include "res/ShellIds.h"

#include <ostream>

struct ConfiguredChip {
    const char* name;
    int listId;
    int index;
};

inline void PrintTo(const ConfiguredChip& chip, std::ostream* os)
{
    *os << chip.name;
}

inline constexpr ConfiguredChip kChipsWithSheets[] = {
    {"QMD4402", IDC_CONFIG_DECODER_LIST, 1},   {"QMD4417", IDC_CONFIG_DECODER_LIST, 2},
    {"QMD4425", IDC_CONFIG_DECODER_LIST, 3},   {"QMD6631", IDC_CONFIG_DECODER_LIST, 4},
    {"QMD6634", IDC_CONFIG_DECODER_LIST, 5},   {"QMD6637", IDC_CONFIG_DECODER_LIST, 6},
    {"QMD2281", IDC_CONFIG_DECODER_LIST, 7},   {"QMD2281A", IDC_CONFIG_DECODER_LIST, 8},
    {"QMD2281AM1", IDC_CONFIG_DECODER_LIST, 9}, {"QMD2290", IDC_CONFIG_DECODER_LIST, 10},
    {"QMD6650", IDC_CONFIG_DECODER_LIST, 11},  {"QME1205", IDC_CONFIG_ENCODER_LIST, 3},
    {"QMD8804", IDC_CONFIG_QMD8804_LIST, 1},   {"QMV9902", IDC_CONFIG_QMV9902_LIST, 1},
    {"QMA7720", IDC_CONFIG_QMA7720_LIST, 1},
};
