#pragma once
// Every chip class whose property sheet the simulated module carries, as a
// test parameter: its configuration row (family, chip, I2C address) and,
// for the digitiser, whether it sits on its DVB board. Tests that walk every
// sheet take their cases from here, and fill the chip with random contents
// through FillChipRandomly.
#include "device/ChipClasses.h"
#include "platform/WinTypes.h"
#include "sim/SimDecoder.h"
#include "sim/SimQuadDecoder.h"
#include "sim/SimRegisterChip.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

struct CChipClassCase {
    const char* name;
    DWORD family;
    DWORD chip;
    BYTE address;
    bool dvbBoard = false; // the digitiser's board
};

inline constexpr CChipClassCase kChipClassCases[] = {
    {"QMD4402", kFamilyVidDec, 1, 0xB8},
    {"QMD4417", kFamilyVidDec, 2, 0xB8},
    {"QMD4425", kFamilyVidDec, 3, 0xB8},
    {"QMD6631", kFamilyVidDec, 4, 0xB8},
    {"QMD6634", kFamilyVidDec, 5, 0xB8},
    {"QMD6637", kFamilyVidDec, 6, 0xB8},
    {"QMD2281", kFamilyVidDec, 7, 0xB8},
    {"QMD2281A", kFamilyVidDec, 8, 0xB8},
    {"QMD2281AM1", kFamilyVidDec, 9, 0xB8},
    {"QMD2290", kFamilyVidDec, 10, 0xB8},
    {"QMD6650", kFamilyVidDec, 11, 0xB8},
    {"QME1205", kFamilyVidEnc, 3, 0x40},
    {"QMV9902", kFamilyQMV9902, 1, 0x40},
    {"QMA7720", kFamilyQMA7720, 1, 0xB8},
    {"QMA7720 DVB", kFamilyQMA7720, 1, 0xB8, true},
    {"QMD8804", kFamilyQMD8804, 1, 0xB8},
};

inline void PrintTo(const CChipClassCase& chip, std::ostream* out)
{
    *out << chip.name;
}

// The case's name in GoogleTest: its chip's name, blanks as underscores.
inline std::string ChipClassCaseName(const ::testing::TestParamInfo<CChipClassCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

// Every register of the chip's model (each channel of the four-channel
// decoder) given a random byte.
inline void FillChipRandomly(CSimSlave& slave, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    if (auto* decoder = dynamic_cast<CSimDecoder*>(&slave)) {
        for (int sub = 0; sub < 256; ++sub)
            decoder->Poke(static_cast<BYTE>(sub), static_cast<BYTE>(byte(random)));
    } else if (auto* quad = dynamic_cast<CSimQuadDecoder*>(&slave)) {
        for (int channel = 0; channel < CSimQuadDecoder::kChannels; ++channel)
            FillChipRandomly(quad->Channel<CSimSlave>(channel), random);
    } else if (auto* file = dynamic_cast<CSimRegisterChip*>(&slave)) {
        for (int sub = 0; sub < 256; ++sub)
            file->SetRegister(static_cast<BYTE>(sub), static_cast<BYTE>(byte(random)));
    }
}
