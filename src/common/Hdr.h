#pragma once
// The header of a dataset database: one block that holds several binary
// datasets one after another. Little-endian:
//   0 u32 total size of the database, header included
//   4 u8  number of datasets
//   5 u32 offset of each dataset from the start of the database, one slot
//         per dataset and zero beyond; 64 slots in the new binary format
//         (a 261-byte header), 16 in the old one (69 bytes)
#include "platform/WinTypes.h"

#include <array>

class CFileBuf;

class CHdr {
public:
    static constexpr DWORD kNewSlots = 64;
    static constexpr DWORD kOldSlots = 16;
    static constexpr DWORD kMaxSlots = 250;
    static constexpr DWORD kNewHeaderSize = 5 + 4 * kNewSlots;
    static constexpr DWORD kOldHeaderSize = 5 + 4 * kOldSlots;

    virtual ~CHdr() = default;

    // Header size of the binary format in use.
    static DWORD HeaderSize();
    // Fills the fields from a header of HeaderSize() bytes; the slots the
    // header does not hold are 0.
    void ParseHeader(const BYTE* header);
    // Offset of dataset i; 0 for a slot that is not there.
    DWORD GetRecordOffset(int i) const;
    DWORD GetTotalSize() const { return m_totalSize; }
    BYTE GetDatasetCount() const { return m_datasetCount; }
    // Reads and parses the header at the start of an open database file:
    // 0, or -1 after telling the user.
    int InputFromBinaryFile(CFileBuf* file);

private:
    DWORD m_totalSize = 0;
    BYTE m_datasetCount = 0;
    std::array<DWORD, kMaxSlots> m_offsets{};
};
