#pragma once
// What a decoder model sees at its video input, and the steps that change it
// over virtual time. The chip's personality turns this state into the bits
// of its status, standard, line-count, gain and version registers.
#include "platform/WinTypes.h"

#include <chrono>
#include <optional>

struct CSimVideoState {
    int standard = 1;       // detected standard, 0 to 7 (1 (M)NTSC, 2 PAL ...)
    bool standardFlag = false;
    int lines = 525;        // measured lines per frame
    bool hLock = true;      // horizontal sync lock
    bool vLock = true;      // vertical sync lock
    bool colorLock = true;  // colour subcarrier lock
    bool lostLock = false;  // a lock has dropped since the last clear (sticky)
    bool vcr = false;
    bool peakWhite = false;
    bool weakSignal = false;
    int copyProtection = 0; // copy-protection code, 0 to 7
    int agcGain = 0;        // 12-bit fine gain of the front end
    int agcCoarse = 0;      // 4-bit coarse gain of the front end
    int agcBackEnd = 0;     // back-end gain
    int noise = 0;          // 16-bit noise measurement
    WORD deviceId = 0;
    int romVersion = 0;
    int ramVersion = 0;
    int testVersion = 0;
};

// One change of the input, `at` after the script was given (or now for
// CSimDecoder::SetSignal). Only the members given change; `locked` sets
// all three locks and the single locks given with it win over it.
// Example: {.at = 20ms, .standard = 2, .lines = 625, .locked = false}.
struct CSimSignalStep {
    std::chrono::nanoseconds at{0};
    std::optional<int> standard;
    std::optional<int> lines;
    std::optional<bool> locked;
    std::optional<bool> hLock;
    std::optional<bool> vLock;
    std::optional<bool> colorLock;
    std::optional<bool> standardFlag;
    std::optional<bool> vcr;
    std::optional<bool> peakWhite;
    std::optional<bool> weakSignal;
    std::optional<int> copyProtection;
    std::optional<int> agcGain;
    std::optional<int> agcCoarse;
    std::optional<int> agcBackEnd;
    std::optional<int> noise;
    std::optional<int> romVersion;
    std::optional<int> ramVersion;
    std::optional<int> testVersion;
};
