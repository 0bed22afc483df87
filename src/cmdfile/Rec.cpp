/*
 * Turns the argument words of command lines into byte values and moves the shared 8-byte header
 * between a record object and its image. A record built from text must have its type, device and
 * length set before WriteHeader stores them. One built from an image calls ReadHeader, which takes
 * only length and device, so the derived constructor supplies the type code and record index
 * itself.
 */
#include "cmdfile/Rec.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/LineContext.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "common/MessageDlg.h"
#include "platform/AppContext.h"
#include "shell/BinFormat.h"
#include "shell/ConfigTable.h"

#include <span>

namespace {

// The words of an argument table; index = value.
std::span<const std::string_view> Table(int table)
{
    switch (table) {
    case kTableDeviceFamilies:
        return kDeviceFamilyWords;
    case kTableSpecificDevices:
        return kSpecificDeviceWords;
    case kTableMemories:
        return kMemoryWords;
    case kTableFileFormats:
        return kFileFormatWords;
    default:
        return {};
    }
}

// "DCA" and "DCB" are other names of two families.
BYTE FamilyTokenOf(std::size_t index)
{
    // Both map to tokens RemapDevice also yields, 10 and 4; any other word's token is its table
    // index.
    constexpr std::size_t kDca = 12;
    constexpr std::size_t kDcb = 13;
    if (index == kDca)
        return 10;
    if (index == kDcb)
        return 4;
    return static_cast<BYTE>(index);
}

// Shown at once, or by the reader of the line with its place.
void ReportUnknownWord(const std::string& word)
{
    const std::string text = "Unrecognized key word: " + word;
    if (!CLineContext::NoteMessage(text))
        ReportMessage(text);
}

} // namespace

int CRec::ResolveToken(const std::string& word, int table, BYTE& out)
{
    if (word.empty()) {
        out = kUnknownWord;
        ReportUnknownWord("<Null String>");
        return 0;
    }
    // Only the first character decides: a device word starting with a digit never reaches the
    // table search. The result 1 is what makes callers treat the byte as an address.
    if (table == kTableDeviceFamilies && word[0] >= '0' && word[0] <= '9') {
        CDataset::ConvertParameter(word, out);
        return 1;
    }
    const std::span<const std::string_view> words = Table(table);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word) {
            out = table == kTableDeviceFamilies ? FamilyTokenOf(i) : static_cast<BYTE>(i);
            return 0;
        }
    }
    out = kUnknownWord;
    ReportUnknownWord(word);
    return 0;
}

BYTE CRec::RemapDevice(BYTE device)
{
    // Without a loaded format the code passes through unchanged, as it does for the new format.
    const CBinFormat* format = Ctx().BinFormat();
    if (format == nullptr || format->IsNewFormat())
        return device;
    if (device == 1 || device == 3)
        return 10;
    if (device == 2)
        return 4;
    return device;
}

bool CRec::ReadDeviceField(const std::string& line)
{
    constexpr int kDeviceField = 1;
    if (ResolveToken(RecordField(line, kDeviceField), kTableDeviceFamilies, m_device) != 1)
        return false;
    m_type |= kAddressFlag;
    return true;
}

void CRec::WriteHeader(BYTE* at) const
{
    PutLe32(at, m_length);
    PutLe16(at + 4, m_recordIndex);
    at[6] = m_type;
    at[7] = m_device;
}

void CRec::ReadHeader(const BYTE* record)
{
    m_length = GetLe32(record);
    m_device = RemapDevice(record[7]);
}

bool CRec::IsKnownFamily(BYTE token)
{
    // Rows count from 0, so 255 fails here as long as the table has no more than 255 rows.
    return token < CConfigTable::kRowCount;
}
