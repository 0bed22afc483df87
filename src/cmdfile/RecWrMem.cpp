#include "cmdfile/RecWrMem.h"

#include "cmdfile/CmdFile.h"
#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"
#include "cmdfile/DatasetImage.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/LineContext.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "common/PathResolve.h"
#include "common/Util.h"
#include "platform/UserException.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {
constexpr int kShortFileField = 2;
constexpr int kMemoryField = 2;
constexpr int kCountField = 3;
constexpr int kAddressField = 4;
constexpr int kFormatField = 5;
constexpr int kLongFileField = 6;
constexpr int kFirstDataField = 7;
constexpr int kShortFormFields = 3;
constexpr std::size_t kNameScanLimit = 256;
constexpr DWORD kReaderSize = 4096;
constexpr DWORD kLineSize = 256;
// A hexadecimal payload line holds at most 32 characters.
constexpr DWORD kHexLineSize = 32;
constexpr BYTE kDroppedFirstValue = 0x7E;

bool OpenPayload(CFileBuf& file, const std::string& name)
{
    if (file.Open(name, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData))
        return true;
    if (CCmdFile::PromptUser(CLineContext::Locate("Could not open input file:\n" + name),
                             CCmdFile::kButtonsAbortExit) == kPromptAbort)
        throw CUserException();
    return false;
}

// The bytes of a line of hexadecimal text: one 24-bit value, most
// significant byte first.
void AppendHexLine(const char* line, std::vector<BYTE>& payload)
{
    unsigned long value = 0;
    if (std::sscanf(line, "%lX", &value) != 1) {
        ReportMessage("CRecWrMem::Extract()->Failed to convert numerical argument.");
        value = 0;
    }
    payload.push_back(static_cast<BYTE>(value >> 16));
    payload.push_back(static_cast<BYTE>(value >> 8));
    payload.push_back(static_cast<BYTE>(value));
}

} // namespace

CRecWrMem::CRecWrMem(const std::string& line, WORD recordIndex, DWORD presetLength, const std::string& basePath)
    : CRec(recordIndex)
{
    m_type = kRecWrMem;
    m_deviceIsAddress = ReadDeviceField(line);
    std::string file;
    if (CountFields(line) <= kShortFormFields) {
        file = RecordField(line, kShortFileField);
    } else {
        ResolveToken(RecordField(line, kMemoryField), kTableMemories, m_memory);
        CDataset::ConvertParameter(RecordField(line, kCountField), m_count);
        CDataset::ConvertParameter(RecordField(line, kAddressField), m_address);
        BYTE format = 0;
        ResolveToken(RecordField(line, kFormatField), kTableFileFormats, format);
        m_format = format;
        file = RecordField(line, kLongFileField);
    }
    // A quoted name keeps its case; the quotes are not part of it.
    RemoveChar(file, '"');
    if (!file.empty()) {
        m_fileName = ContainsAnyOf(file, "\\/", kNameScanLimit) ? file : CUtil::MoveToDirectory(file, basePath);
        m_format = FormatOfExtension(m_fileName);
    }
    if (presetLength != 0) {
        m_length = presetLength;
        m_count = presetLength > kFixedSize ? presetLength - kFixedSize : 0;
        return;
    }
    if (m_fileName.empty()) {
        m_problem = CheckDataFields(line, kFirstDataField, static_cast<WORD>(std::min<DWORD>(m_count, 0xFFFF)),
                                    kMaxLineBytes, "WR_MEM");
        if (m_count > kMaxLineBytes && m_problem.empty())
            m_problem = "WR_MEM: a line carries at most " + std::to_string(kMaxLineBytes) + " data bytes.";
        if (!m_problem.empty())
            m_count = 0;
        m_length = kFixedSize + m_count;
        return;
    }
    std::uint64_t size = 0;
    if (m_format == kFormatCArray)
        size = GetFileLenC(m_fileName);
    else if (m_format == kFormatHex)
        size = GetFileLenHex(m_fileName);
    else
        size = GetFileLenBin(m_fileName);
    // Reckoned wide: a payload near 4 GiB must not wrap the record length
    // into a small number that seems to fit.
    if (kFixedSize + size > CDatasetImage::kCapacity) {
        m_problem = "WR_MEM: the payload of " + std::to_string(size) + " bytes in " + m_fileName +
                    " does not fit the dataset image of " + std::to_string(CDatasetImage::kCapacity) + " bytes.";
        size = 0;
    }
    m_count = static_cast<DWORD>(size);
    m_length = kFixedSize + m_count;
}

CRecWrMem::CRecWrMem(const BYTE* record, WORD recordIndex, bool deviceIsAddress)
    : CRec(recordIndex), m_memory(0), m_deviceIsAddress(deviceIsAddress)
{
    ReadHeader(record);
    m_type = kRecWrMem;
    m_count = GetLe32(record + 9);
    m_data = record + kFixedSize;
}

DWORD CRecWrMem::FormatOfExtension(const std::string& fileName)
{
    std::string extension = CUtil::GetExtension(fileName);
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::toupper(c); });
    if (extension == "C")
        return kFormatCArray;
    if (extension == "BIN")
        return kFormatBinary;
    if (extension == "BIN2")
        return kFormatScrambled;
    return kFormatHex;
}

std::uint64_t CRecWrMem::GetFileLenBin(const std::string& name)
{
    // The size from the file's status: the reader does not open files of
    // 4 GiB and more, and their size must still be told.
    struct stat st {};
    if (::stat(ResolvePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        CFileBuf file(kReaderSize);
        if (!OpenPayload(file, name))
            return 0;
        return file.GetLength();
    }
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CRecWrMem::GetFileLenHex(const std::string& name)
{
    CFileBuf file(kReaderSize);
    if (!OpenPayload(file, name))
        return 0;
    std::uint64_t lines = 0;
    char buffer[kHexLineSize];
    for (DWORD eof = 0;;) {
        const DWORD length = file.ReadLine(buffer, kHexLineSize, &eof);
        if (eof != 0 && length == 0)
            break;
        ++lines;
        if (eof != 0)
            break;
    }
    file.Close();
    return 3 * lines;
}

std::uint64_t CRecWrMem::GetFileLenC(const std::string& name)
{
    CFileBuf file(kReaderSize);
    if (!OpenPayload(file, name))
        return 0;
    const std::vector<BYTE> values = ParseCArray(file);
    file.Close();
    return values.size();
}

std::vector<BYTE> CRecWrMem::ParseCArray(CFileBuf& file)
{
    std::vector<BYTE> values;
    bool opened = false;
    bool first = true;
    char buffer[kLineSize];
    for (DWORD eof = 0;;) {
        const DWORD length = file.ReadLine(buffer, kLineSize, &eof);
        if (eof != 0 && length == 0)
            break;
        std::string line(buffer, length);
        std::ranges::transform(line, line.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!opened) {
            opened = line.find('{') != std::string::npos;
        } else if (line.find('}') != std::string::npos) {
            break;
        } else {
            for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2)) {
                unsigned value = 0;
                if (std::sscanf(line.substr(at + 2, 2).c_str(), "%x", &value) != 1)
                    continue;
                if (!(first && value == kDroppedFirstValue))
                    values.push_back(static_cast<BYTE>(value));
                first = false;
            }
        }
        if (eof != 0)
            break;
    }
    return values;
}

bool CRecWrMem::ReadPayload(std::vector<BYTE>& payload)
{
    CFileBuf file(kReaderSize);
    if (!file.Open(m_fileName, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData)) {
        m_problem = "Could not open input file:\n" + m_fileName;
        return false;
    }
    if (m_format == kFormatCArray) {
        payload = ParseCArray(file);
    } else if (m_format == kFormatHex) {
        char buffer[kHexLineSize + 1] = {}; // a full line leaves the last byte as its terminator
        for (DWORD eof = 0;;) {
            const DWORD length = file.ReadLine(buffer, kHexLineSize, &eof);
            if (eof != 0 && length == 0)
                break;
            AppendHexLine(buffer, payload);
            if (eof != 0)
                break;
        }
    } else {
        payload.resize(m_count);
        const DWORD read = file.Read(payload.data(), m_count);
        if (read < m_count) {
            m_problem = "CRecWrMem::Extract()->Failed to read from file \"" + m_fileName + "\".";
            return false;
        }
        if (m_format == kFormatScrambled)
            file.Descramble(payload.data(), m_count);
    }
    file.Close();
    return true;
}

DWORD CRecWrMem::Extract(BYTE* to, const std::string& line, CCmdFile& cmdFile)
{
    std::vector<BYTE> payload;
    if (m_fileName.empty()) {
        payload.resize(m_count);
        ConvertDataFields(line, kFirstDataField, static_cast<WORD>(m_count), payload.data());
    } else {
        try {
            if (!ReadPayload(payload))
                return 0;
        } catch (const CFileException& e) {
            m_problem = e.what();
            return 0;
        }
        // The image has room for what the file measured when the line was
        // read; a file that changed since gives no record.
        if (payload.size() != m_count) {
            m_problem = "The payload file changed while the dataset was converted:\n" + m_fileName;
            return 0;
        }
    }
    WriteHeader(to);
    to[8] = m_memory;
    PutLe32(to + 9, m_count);
    PutLe32(to + 13, m_address);
    std::copy(payload.begin(), payload.end(), to + kFixedSize);
    m_data = to + kFixedSize;
    if (!m_fileName.empty())
        cmdFile.SetPatchImage(m_data, m_count, m_fileName);
    return kFixedSize + m_count;
}
