#pragma once
// The words that name the device families, by family-token value: the
// family code for the first device of a family, the code + 1 for the second
// ("#2"). "DCA" and "DCB" are older names that command files still use.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 14> kDeviceFamilyWords = {
    "PROTOTYPE", "PROTOTYPE#2", "VID_DEC", "VID_DEC#2", "VID_ENC", "VID_ENC#2", "QMD8804",
    "QMD8804#2", "QMV9902",     "QMV9902#2", "QMA7720", "QMA7720#2", "DCA",     "DCB",
};
