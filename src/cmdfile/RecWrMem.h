#pragma once
// "WR_MEM": a block of bytes loaded into a device, taken from a payload file
// or from the line. Record image after the header:
//   8  u8  memory token (1 to 4 for MEM0 to MEM3)
//   9  u32 payload length
//   13 u32 address given on the line
//   17 payload bytes
// Text forms:
//   Short: WR_MEM,<device>,<file>
//   Long:  WR_MEM,<device>,<memory>,<count>,<address>,<format>,<file>[,<data>...]
// A file name without "\" or "/" is taken from the command file's folder;
// an empty file field takes <count> bytes from the line; with a file named,
// data bytes on the line are not used. The payload file's
// format follows its extension: C (a C array), HEX (hexadecimal text, one
// 24-bit value per line), BIN (raw), BIN2 (scrambled); any other: HEX.
#include "cmdfile/Rec.h"

#include <cstdint>
#include <string>
#include <vector>

class CCmdFile;
class CDeviceManager;
class CFileBuf;

class CRecWrMem : public CRec {
public:
    static constexpr DWORD kFixedSize = 17;
    static constexpr WORD kMaxLineBytes = 249;
    enum Format : DWORD { kFormatBinary = 1, kFormatHex = 2, kFormatCArray = 3, kFormatScrambled = 4 };

    // From a command line (already stripped and upper-cased, the payload
    // file name as it was written); basePath is
    // the command file's path. A preset length of 0 measures the payload:
    // a payload file that cannot be opened is a prompt (Abort raises
    // CUserException); one that cannot fit the dataset image is the
    // record's problem, and its length then counts no payload.
    CRecWrMem(const std::string& line, WORD recordIndex, DWORD presetLength, const std::string& basePath);
    CRecWrMem(const BYTE* record, WORD recordIndex, bool deviceIsAddress);

    // Writes the record, at most its measured length, at `to` and leaves
    // the payload with the command file. Returns the bytes written; 0 when
    // the payload cannot be read whole (the reason is in GetProblem()).
    DWORD Extract(BYTE* to, const std::string& line, CCmdFile& cmdFile);
    // The text form's serialiser: Extract on the command file given.
    DWORD Serialize(BYTE* to, const std::string& line, CCmdFile& cmdFile) { return Extract(to, line, cmdFile); }

    // Sends the payload. The QMD8804 family and a first video decoder that
    // is a QMD6634, QMD6637 or QMD6650 take it into their patch memory
    // through the device's indirect access, with polling switched off;
    // anything else takes it as one burst to sub-address 0x7E. A family
    // without a configured device sends nothing. *pollingSwitched becomes 1
    // when the decoder's polling was switched off. A payload that was sent
    // is handed to `keeper` (may be null), which keeps a copy of one that
    // came from a file; after a download that failed, `keeper` keeps no
    // payload. Returns 0.
    int Execute(int* pollingSwitched, CDeviceManager* manager, CCmdFile* keeper);
    // The two indirect downloads, on the configured device at the address;
    // true when every step went through (a failure is reported by the
    // device and ends the download).
    bool WriteQMD6634Memory(BYTE i2cAddress, CDeviceManager* manager);
    bool WriteQMD8804Memory(BYTE i2cAddress, CDeviceManager* manager);
    // The indirect paths pass the payload's length as 16 bits.
    static constexpr DWORD kMaxIndirectPayload = 0xFFFF;

    // The payload file's full name; empty when the payload is on the line.
    std::string GetFileName() const { return m_fileName; }
    BYTE GetMemory() const { return m_memory; }
    DWORD GetCount() const { return m_count; }
    DWORD GetAddress() const { return m_address; }
    DWORD GetFormat() const { return m_format; }
    BYTE GetSubAddress() const { return m_subAddress; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }
    const BYTE* GetData() const { return m_data; }
    const std::string& GetProblem() const { return m_problem; }

    // The number of the field that names the payload file: 2 in the short
    // form, 6 in the long form.
    static int FileFieldNumber(const std::string& line);
    // "C" 3, "HEX" 2, "BIN" 1, "BIN2" 4, anything else 2.
    static DWORD FormatOfExtension(const std::string& fileName);
    // The payload length a file gives in each format.
    static std::uint64_t GetFileLenBin(const std::string& name);
    static std::uint64_t GetFileLenHex(const std::string& name);
    static std::uint64_t GetFileLenC(const std::string& name);
    // The values of a C array file, as the record keeps them (a leading
    // 0x7E dropped).
    static std::vector<BYTE> ParseCArray(CFileBuf& file);

private:
    // What is wrong with the line's payload file field, or empty: the short
    // form must name a file; the long form must have the field (empty for
    // data bytes on the line; with a file, bytes on the line are not used).
    std::string CheckFileField(bool shortForm, bool hasFileField) const;
    // Hands a payload that was sent to the keeper, or makes it forget the
    // one it kept when the download failed.
    void KeepPayload(CCmdFile* keeper, bool sent) const;
    // Refuses a payload too long for an indirect path; true when it fits.
    bool FitsIndirectPath(const CCmdFile* keeper) const;
    // The payload of the file as its format reads it; false when the file
    // cannot be read.
    bool ReadPayload(std::vector<BYTE>& payload);

    std::string m_fileName;
    // The payload file as Extract found it on disk.
    std::string m_openedPath;
    BYTE m_subAddress = 0x7E;
    const BYTE* m_data = nullptr;
    BYTE m_memory = 1;
    DWORD m_count = 0;
    DWORD m_address = 0;
    bool m_deviceIsAddress = false;
    DWORD m_format = kFormatHex;
    std::string m_problem;
};
