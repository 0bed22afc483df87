/*
 * Builds a binary database of encoder datasets in memory, on first use. Build reserves the file
 * header, appends one dataset for each row of kDatasets and enters its offset in the header's
 * table; each dataset is a header followed by one or two WR_REG records. Sizes are filled in after
 * the contents are appended, once they are known. Numbers of more than one byte are stored low
 * byte first.
 */
#include "common/BuiltinDatabase.h"

#include "common/ByteOrder.h"
#include "common/Hdr.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// Four bytes of size, one of index, one of name length, 145 for the name and two for the record
// count: 4 + 1 + 1 + 145 + 2 = 153.
constexpr DWORD kDatasetHeaderSize = 153;
constexpr DWORD kRecordHeaderSize = 8;
// The 8 bytes of record header, two of data count and one of sub-address.
constexpr DWORD kWrRegFixedSize = 11;
constexpr BYTE kWrRegType = 0;
constexpr BYTE kFirstEncoder = 4;

// Encoder registers 0x3A to 0x9D: 0x3A is 0x0F, 0x5B to 0x7E take one of
// these rows, everything else is 0.
constexpr BYTE kFirstReg = 0x3A;
// 0x9D - 0x3A + 1 = 100, both ends included.
constexpr DWORD kRegCount = 100;
constexpr BYTE kRowStart = 0x5B;
constexpr DWORD kRowLength = 36;
using CRegRow = std::array<BYTE, kRowLength>;
constexpr CRegRow kRowA = {0x39, 0xB7, 0xBA, 0xBA, 0x44, 0x20, 0x0D, 0x44, 0x1F, 0x7C, 0xF0, 0x21,
                           0x00, 0x00, 0x00, 0x00, 0x12, 0x00, 0x40, 0xF6, 0x00, 0xC0, 0x89, 0x39,
                           0x61, 0x08, 0x90, 0x00, 0xEC, 0x8C, 0x60, 0x0C, 0x06, 0x06, 0x22, 0x0E};
constexpr CRegRow kRowB = {0x09, 0x75, 0xB8, 0xB8, 0x36, 0x20, 0x0D, 0xBA, 0x55, 0x55, 0x55, 0x25,
                           0xA5, 0x50, 0xA5, 0x50, 0x14, 0x24, 0x40, 0xEC, 0x00, 0xDF, 0xBF, 0xBF,
                           0x50, 0x08, 0x90, 0x00, 0xE3, 0xE5, 0x50, 0x0C, 0x06, 0x06, 0x22, 0x0E};
constexpr CRegRow kRowC = {0x20, 0x9A, 0xBC, 0xBC, 0x40, 0x20, 0x0E, 0x41, 0xCB, 0x8A, 0x09, 0x2A,
                           0xA2, 0x2A, 0xA2, 0x2A, 0x14, 0x00, 0x00, 0x0A, 0x01, 0x80, 0x5F, 0x5F,
                           0x61, 0x08, 0x90, 0x00, 0x02, 0xA4, 0x61, 0x70, 0x05, 0x35, 0x22, 0x0E};
constexpr CRegRow kRowD = {0x20, 0x9A, 0xBC, 0xBC, 0x40, 0x20, 0x0E, 0xC1, 0x0C, 0x8C, 0x79, 0x26,
                           0xA2, 0x2A, 0xA2, 0x2A, 0x14, 0x00, 0x00, 0x36, 0x01, 0x80, 0x5F, 0x5F,
                           0x61, 0x08, 0x90, 0x00, 0x2A, 0x2C, 0x71, 0x70, 0x05, 0x35, 0x22, 0x0E};

// A second record writes this one byte; 0 means the dataset has none.
constexpr BYTE kSecondReg = 0x61;

struct CBuiltinDataset {
    std::string_view name;
    const CRegRow* row;
    BYTE secondValue;
};
constexpr CBuiltinDataset kDatasets[] = {
    {"QME1205: (M)NTSC with ITU-R BT.601 sampling", &kRowA, 0},
    {"QME1205: (M)NTSC with square pixel sampling", &kRowB, 0},
    {"QME1205: (BDGHIN)PAL with ITU-R BT.601 sampling", &kRowC, 0},
    {"QME1205:  (BDGHIN)PAL with square pixel sampling", &kRowD, 0},
    {"QME1205: (M)PAL with ITU-R BT.601 sampling", &kRowA, 0x25},
    {"QME1205: (M)PAL  with square pixel sampling", &kRowB, 0x25},
    {"QME1205: (Combination-N)PAL with ITU-R BT.601 sampling", &kRowC, 0x06},
    {"QME1205: (Combination-N)PAL with square pixel sampling", &kRowD, 0x06},
    {"QME1205: NTSC 4.43 with ITU-R BT.601 sampling", &kRowA, 0},
    {"QME1205: NTSC 4.43 with square pixel sampling", &kRowB, 0},
    {"QME1205: SECAM with ITU-R BT.601 sampling", &kRowC, 0},
    {"QME1205:  SECAM with square pixel sampling", &kRowD, 0},
};

// Appends one WR_REG record to the first encoder.
void AppendWrReg(std::vector<BYTE>& out, WORD index, BYTE subAddress, const BYTE* data, WORD count)
{
    const std::size_t at = out.size();
    out.resize(at + kWrRegFixedSize + count);
    // Taken after the resize, which may move the buffer. The callers' data has to lie outside
    // `out` for the same reason.
    BYTE* record = out.data() + at;
    // The size counts the whole record: 111 for the 100 registers, 12 for a single byte.
    PutLe32(record, kWrRegFixedSize + count);
    PutLe16(record + 4, index);
    record[6] = kWrRegType;
    record[7] = kFirstEncoder;
    PutLe16(record + kRecordHeaderSize, count);
    record[kRecordHeaderSize + 2] = subAddress;
    std::memcpy(record + kWrRegFixedSize, data, count);
}

void AppendDataset(std::vector<BYTE>& out, BYTE index, const CBuiltinDataset& dataset)
{
    const std::size_t at = out.size();
    out.resize(at + kDatasetHeaderSize);
    std::array<BYTE, kRegCount> regs{};
    regs[0] = 0x0F;
    // The row starts at 0x5B - 0x3A = 33 and fills entries 33 to 68; the others keep the zeros of
    // the initialiser.
    std::memcpy(regs.data() + (kRowStart - kFirstReg), dataset.row->data(), kRowLength);
    AppendWrReg(out, 0, kFirstReg, regs.data(), static_cast<WORD>(kRegCount));
    const WORD records = dataset.secondValue != 0 ? 2 : 1;
    // Has to follow the first record, which writes 0x61 too, from entry 6 of the row. With kRowA
    // that register gets 0x0D first and then 0x25.
    if (dataset.secondValue != 0)
        AppendWrReg(out, 1, kSecondReg, &dataset.secondValue, 1);
    BYTE* header = out.data() + at;
    // One record makes 153 + 111 = 264 bytes, two make 276.
    PutLe32(header, static_cast<DWORD>(out.size() - at));
    header[4] = index;
    header[5] = static_cast<BYTE>(dataset.name.size());
    // A name may take up to 145 bytes before it runs into the record count at 151. The rest of the
    // field stays zero from the resize.
    std::memcpy(header + 6, dataset.name.data(), dataset.name.size());
    PutLe16(header + 151, records);
}

std::vector<BYTE> Build()
{
    std::vector<BYTE> out(CHdr::kNewHeaderSize, 0);
    BYTE index = 0;
    for (const CBuiltinDataset& dataset : kDatasets) {
        // The offset table starts at byte 5 with four bytes for each dataset, so dataset 2 has its
        // entry at byte 13. The offset is the size before the dataset is appended.
        PutLe32(out.data() + 5 + 4 * index, static_cast<DWORD>(out.size()));
        AppendDataset(out, index, dataset);
        ++index;
    }
    PutLe32(out.data(), static_cast<DWORD>(out.size()));
    // After the loop the index equals the number of datasets.
    out[4] = index;
    return out;
}

} // namespace

const std::vector<BYTE>& BuiltinDatabase()
{
    // Built at the first call; later calls return the same vector, which lasts until the program
    // ends.
    static const std::vector<BYTE> database = Build();
    return database;
}
