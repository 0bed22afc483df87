#include "cmdfile/RecWrMem.h"

#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/Util.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int kDeviceField = 1;
constexpr int kShortFileField = 2;
constexpr int kMemoryField = 2;
constexpr int kCountField = 3;
constexpr int kAddressField = 4;
constexpr int kFormatField = 5;
constexpr int kLongFileField = 6;
constexpr int kShortFormFields = 3;
constexpr std::size_t kNameScanLimit = 256;
} // namespace

CRecWrMem::CRecWrMem(const std::string& line, WORD recordIndex, const std::string& basePath) : CRec(recordIndex)
{
    m_type = kRecWrMem;
    if (ResolveToken(RecordField(line, kDeviceField), kTableDeviceFamilies, m_device) == 1) {
        m_type |= kAddressFlag;
        m_deviceIsAddress = true;
    }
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
    m_length = kFixedSize + m_count;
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
