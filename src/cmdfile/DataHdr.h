#pragma once
// The parsed header of a stored dataset. On disk and in memory the header
// is 153 bytes, little-endian:
//   0  u32  dataset size, header included
//   4  u8   dataset index within its database
//   5  u8   name length (at most 128)
//   6  128  name text
//   134 u8  kept, not interpreted
//   135 8   four byte pairs, kept as eight values, not interpreted
//   143 8   not read
//   151 u16 record count
// The records follow at offset 153.
#include "platform/WinTypes.h"

#include <array>
#include <string>

class CDataHdr {
public:
    static constexpr DWORD kHeaderSize = 153;
    static constexpr DWORD kMaxNameLength = 128;

    virtual ~CDataHdr() = default;

    // Fills the fields from a 153-byte header; returns 0. The name ends at
    // its length, or at the end of its 128 bytes for a longer length.
    int ParseHeader(const BYTE* header);

    DWORD GetDatasetSize() const { return m_datasetSize; }
    WORD GetRecordCount() const { return m_recordCount; }
    std::string GetName() const { return m_name; }
    BYTE GetNameLength() const { return m_nameLength; }
    char GetNameChar(int i) const;
    BYTE GetKeptByte() const { return m_keptByte; }
    WORD GetKeptValue(int k) const { return k >= 0 && k < 8 ? m_keptValues[k] : 0; }

private:
    DWORD m_datasetSize = 0;
    BYTE m_nameLength = 0;
    std::string m_name;
    BYTE m_keptByte = 0;
    std::array<WORD, 8> m_keptValues{};
    WORD m_recordCount = 0;
};
