#pragma once
// "WR_MEM": a block of bytes loaded into a device, taken from a payload file
// or from the line. This is the text form's reading of the arguments and of
// the payload file's name and format.
//   Short form: WR_MEM,<device>,<file>
//   Long form:  WR_MEM,<device>,<memory>,<count>,<address>,<format>,<file>[,<data>...]
// A file name without "\" or "/" is taken from the command file's folder.
#include "cmdfile/Rec.h"

#include <string>

class CRecWrMem : public CRec {
public:
    static constexpr DWORD kFixedSize = 17;
    enum Format : DWORD { kFormatBinary = 1, kFormatHex = 2, kFormatCArray = 3, kFormatScrambled = 4 };

    // From a command line (already stripped and upper-cased); basePath is
    // the command file's path.
    CRecWrMem(const std::string& line, WORD recordIndex, const std::string& basePath);

    // The payload file's full name; empty when the payload is on the line.
    std::string GetFileName() const { return m_fileName; }
    BYTE GetMemory() const { return m_memory; }
    DWORD GetCount() const { return m_count; }
    DWORD GetAddress() const { return m_address; }
    DWORD GetFormat() const { return m_format; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }

    // "C" 3, "HEX" 2, "BIN" 1, "BIN2" 4, anything else 2.
    static DWORD FormatOfExtension(const std::string& fileName);

private:
    std::string m_fileName;
    BYTE m_memory = 1;
    DWORD m_count = 0;
    DWORD m_address = 0;
    bool m_deviceIsAddress = false;
    DWORD m_format = kFormatHex;
};
