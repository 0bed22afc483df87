#pragma once
// The base of the three service decoders that turn a checked VBI FIFO
// record into the texts of the live-capture window. Each decoder reads the
// reader's 52-byte record buffer (byte 8 is the first payload byte).
#include "platform/WinTypes.h"

#include <string>

class CVbiDecoder {
public:
    CVbiDecoder() = default;
    virtual ~CVbiDecoder();
    CVbiDecoder(const CVbiDecoder&) = delete;
    CVbiDecoder& operator=(const CVbiDecoder&) = delete;

protected:
    // The country and network texts of a register row; -1 gives "UNKNOWN"
    // and "Unknown".
    static void RegisterNames(int row, std::string& country, std::string& network);
};
