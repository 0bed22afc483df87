#pragma once
// The base of every command-file record. A record in a dataset image starts
// with an 8-byte header, little-endian:
//   0 u32 record length, header included
//   4 u16 record index (position of the source line in its dataset)
//   6 u8  type code in bits 0-5; 0x80: the device byte is an I2C address;
//         0x40: a flag of the record type
//   7 u8  device-family token, or the I2C address
// followed by the payload of the type.
#include "platform/WinTypes.h"

#include <string>

class CRec {
public:
    static constexpr DWORD kHeaderSize = 8;
    static constexpr BYTE kAddressFlag = 0x80;
    static constexpr BYTE kTypeFlag = 0x40;
    static constexpr BYTE kTypeMask = 0x3F;
    static constexpr BYTE kUnknownWord = 255;

    explicit CRec(WORD recordIndex) : m_recordIndex(recordIndex) {}
    virtual ~CRec() = default;
    CRec(const CRec&) = delete;
    CRec& operator=(const CRec&) = delete;

    DWORD GetLength() const { return m_length; }
    WORD GetRecordIndex() const { return m_recordIndex; }
    BYTE GetTypeByte() const { return m_type; }
    BYTE GetDevice() const { return m_device; }

    // Resolves an argument word against one of the argument tables. Returns
    // 1 when the word (device field only) was a number, else 0; `out` gets
    // the value, 255 for an unknown word, which is reported.
    static int ResolveToken(const std::string& word, int table, BYTE& out);
    // Device codes of datasets in the older format name the families by
    // other numbers: 1 and 3 become 10, 2 becomes 4. Datasets in the new
    // format keep theirs.
    static BYTE RemapDevice(BYTE device);

    // Whether a device-family token names a configuration row. A code
    // outside the table (an unknown word became 255, reported when the line
    // was read) names no configured device: its record does nothing.
    static bool IsKnownFamily(BYTE token);

protected:
    // Resolves field 1 of a command line as the record's device: a family
    // word, or a number that is an I2C address (then the type byte gets the
    // address flag). Returns whether it was an address.
    bool ReadDeviceField(const std::string& line);
    // Writes the header fields at the start of the record.
    void WriteHeader(BYTE* at) const;
    // Reads length and device from a record's header.
    void ReadHeader(const BYTE* record);

    DWORD m_length = 0;
    WORD m_recordIndex;
    BYTE m_type = 0;
    BYTE m_device = 0;
};
