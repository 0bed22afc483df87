#pragma once
// The key-word tables of command files: the record key words, whose index
// is the record type code, and the four argument tables the records
// resolve their words against.
#include "device/FamilyWords.h"

#include <array>
#include <string_view>

// Record type codes.
enum RecordType : int {
    kRecWrReg = 0,
    kRecWrMem = 2,
    kRecWait = 13,
    kRecReset = 14,
    kRecBeginDataset = 15,
    kRecEndDataset = 16,
    kRecDcidPair = 17,
    kRecDatasetName = 18,
    kRecInclude = 19,
    kRecWrInd = 20,
    kRecTest = 21,
    kRecSelect = 22,
};

inline constexpr std::array<std::string_view, 23> kRecordKeyWords = {
    "WR_REG",   "UNUSED_1",  "WR_MEM",    "UNUSED_3",      "UNUSED_4",    "UNUSED_5",
    "UNUSED_6", "UNUSED_7",  "UNUSED_8",  "UNUSED_9",      "UNUSED_10",   "UNUSED_11",
    "UNUSED_12", "WAIT",     "RESET",     "BEGIN_DATASET", "END_DATASET", "DCID_PAIR",
    "DATASET_NAME", "INCLUDE", "WR_IND",  "TEST",          "SELECT",
};

// Argument tables, by the selector the records pass.
enum ArgumentTable : int { kTableDeviceFamilies = 0, kTableSpecificDevices, kTableMemories, kTableFileFormats };


inline constexpr std::array<std::string_view, 22> kSpecificDeviceWords = {
    "",        "QME1205", "QMD3318", "QMD4417_TEST_ENCODER", "QMD4417", "QME1230", "QMD4402", "",
    "QMD4418", "",        "QMD4425", "",                     "PLD5520", "",        "PLD5521", "",
    "SK4410",  "",        "RXD3055", "",                     "MVX2051", "",
};

inline constexpr std::array<std::string_view, 5> kMemoryWords = {"", "MEM0", "MEM1", "MEM2", "MEM3"};

inline constexpr std::array<std::string_view, 3> kFileFormatWords = {"", "BIN", "HEX20"};
