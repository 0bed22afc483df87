#pragma once
// The words the decoder pages and the chip classes show for status bits,
// standard codes and copy-protection codes.
#include "platform/WinTypes.h"

#include <string>

// One status word: shown when the bit is set, and when it is clear.
struct CStatusWord {
    const char* set;
    const char* clear;
};

// Status words by status index 0 to 15 (entries 0 and 4 are empty); an index
// outside gives empty texts.
const CStatusWord& VidDecStatusWord(int index);
// The set or clear text of status index `index` for a bit value.
std::string VidDecStatusText(int index, DWORD value);

// The name of a 3-bit standard code: 0 "(M)NTSC" to 5 "SECAM", any other
// code an empty text.
std::string VidDecStandardName(DWORD code);

// Copy-protection words, by the layout of the chip's code:
// - two bits: nothing, AGC, AGC with colour stripe type 2, with type 3;
// - three bits with the AGC process in bit 2 and the colour-stripe type in
//   bits 0 and 1;
// - three bits with the AGC process in bit 0 and the colour-stripe type in
//   bits 1 and 2.
// Each takes the code masked to its width.
std::string CopyProtectionTwoBitText(DWORD code);
std::string CopyProtectionAgcHighText(DWORD code);
std::string CopyProtectionAgcLowText(DWORD code);
