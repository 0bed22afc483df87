/*
 * Turns a WR_MEM command line into a dataset record and later sends that record's payload to a
 * device. The constructor from a line settles where the payload comes from and measures it, so the
 * record length is known before a byte is stored. Extract then reads the payload in full, compares
 * its size with the measured one and lays the record out in the image. Execute sends the bytes as
 * one bus burst or through a device's indirect access. Measuring and reading use the same parsers
 * for the text formats, which keeps their counts in agreement. m_data points into the caller's
 * image, which must outlive its use.
 */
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
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"
#include "shell/ConfigTable.h"
#include "shell/LumbraView.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace {
// Field numbers count from 0 with the keyword as field 0, so the short form has its file where the
// long form has its memory token.
constexpr int kShortFileField = 2;
constexpr int kMemoryField = 2;
constexpr int kWrMemCountField = 3;
constexpr int kWrMemAddressField = 4;
constexpr int kFormatField = 5;
constexpr int kLongFileField = 6;
constexpr int kWrMemFirstDataField = 7;
// A line of up to three fields, keyword included, is read as the short form; one more field makes
// it the long form.
constexpr int kShortFormFields = 3;
constexpr std::size_t kNameScanLimit = 256;
constexpr DWORD kReaderSize = 4096;
constexpr DWORD kLineSize = 256;
// A hexadecimal payload line is read in pieces of this size, and whole.
constexpr DWORD kHexLineSize = 32;
// The same value as kBurstSubAddress, which Execute puts ahead of a burst; ParseCArray drops it
// only as the first value of an array.
constexpr BYTE kDroppedFirstValue = 0x7E;

// Returns true with the file open. On failure the user is asked: Abort raises CUserException,
// while another answer returns false, which the length functions turn into a size of 0.
bool OpenPayload(CFileBuf& file, const std::string& name)
{
    if (file.Open(name, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData))
        return true;
    if (CCmdFile::PromptUser(CLineContext::Locate("Could not open input file:\n" + name),
                             CCmdFile::kButtonsAbortExit) == kPromptAbort)
        throw CUserException();
    return false;
}

// An empty line counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The next line of a hexadecimal payload that holds anything, read whole
// whatever its length, and the offset where it starts; false at the end of
// the file. An empty line (or one of blanks) gives no value, whichever of
// CR, LF or CR LF ends the lines.
bool ReadHexLine(CFileBuf& file, std::string& line, DWORD& offset)
{
    char buffer[kHexLineSize];
    for (DWORD eof = 0; eof == 0;) {
        // Taken before the read, so it names the start of the line even when the line then arrives
        // in several pieces.
        offset = file.GetPosition();
        DWORD length = file.ReadLine(buffer, kHexLineSize, &eof);
        // Only an end of file without bytes stops here; a last line that lacks a line end still
        // has a length and is returned.
        if (eof != 0 && length == 0)
            return false;
        line.assign(buffer, length);
        // Without joining the pieces, one long line would count as several values of three bytes
        // each.
        while (file.WasLineCut() && eof == 0) {
            length = file.ReadLine(buffer, kHexLineSize, &eof);
            line.append(buffer, length);
        }
        if (!IsBlank(line))
            return true;
    }
    // Reached when the last line before the end of the file was blank.
    return false;
}

// The bytes of a line of hexadecimal text: one 24-bit value, most
// significant byte first. The line is the value alone (blanks around it and
// a "0x" before it allowed); anything else, or a value wider than 24 bits,
// is the problem returned, and nothing is appended.
std::string AppendHexLine(const std::string& line, std::vector<BYTE>& payload)
{
    constexpr unsigned long long kMaxValue = 0xFFFFFF;
    const std::string failed = "CRecWrMem::Extract()->Failed to convert numerical argument";
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    const std::string text = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    // The number of characters to skip. A bare "0x" is too short for the test and gives 0, so it
    // fails below on its x.
    const std::size_t digits = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
    // Blank text has size 0, equal to digits, and fails here. Testing each character first also
    // keeps out signs and trailing text, which strtoull would accept or silently stop at.
    if (text.size() == digits || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                                               [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return failed + ".";
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good value.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str() + digits, nullptr, 16);
    if (errno == ERANGE || value > kMaxValue)
        return failed + ": " + text + " does not fit in 24 bits.";
    // Three bytes go out whatever the number of digits: "0x1A2B" gives 00, 1A, 2B. GetFileLenHex
    // relies on this.
    payload.push_back(static_cast<BYTE>(value >> 16));
    payload.push_back(static_cast<BYTE>(value >> 8));
    payload.push_back(static_cast<BYTE>(value));
    return {};
}

} // namespace

std::string CRecWrMem::CheckFileField(bool shortForm, bool hasFileField) const
{
    if (shortForm && !hasFileField)
        return "WR_MEM: the line names no payload file.";
    if (shortForm && m_fileName.empty())
        return "WR_MEM: the payload file name is empty.";
    // Only the long form gets here without the field, because the short form has already returned.
    if (!hasFileField)
        return "WR_MEM: the line has no payload file field; leave it empty to give the data bytes on the line.";
    // A line that names a file takes its payload from the file; data bytes
    // after the name are not used.
    return {};
}

// The order matters: the fields give a count and a format first, then a named file replaces the
// format by that of its extension and, without a preset length, the count by its measured size. A
// line with a problem ends with a count of 0 and a length of kFixedSize, so the caller must look
// at GetProblem() before it uses the record.
CRecWrMem::CRecWrMem(const std::string& line, WORD recordIndex, DWORD presetLength, const std::string& basePath)
    : CRec(recordIndex)
{
    m_type = kRecWrMem;
    m_deviceIsAddress = ReadDeviceField(line);
    std::string file;
    const bool shortForm = CountFields(line) <= kShortFormFields;
    bool hasFileField = false;
    if (shortForm) {
        // A negative result means the field is missing, which is a different case from a field
        // that is present but empty.
        hasFileField = GetField(line, kShortFileField, file) >= 0;
    } else {
        ResolveToken(RecordField(line, kMemoryField), kTableMemories, m_memory);
        CDataset::ConvertParameter(RecordField(line, kWrMemCountField), m_count);
        CDataset::ConvertParameter(RecordField(line, kWrMemAddressField), m_address);
        BYTE format = 0;
        ResolveToken(RecordField(line, kFormatField), kTableFileFormats, format);
        m_format = format;
        hasFileField = GetField(line, kLongFileField, file) >= 0;
    }
    // A quoted name keeps its case; the quotes are not part of it.
    RemoveChar(file, '"');
    if (!file.empty()) {
        m_fileName = ContainsAnyOf(file, "\\/", kNameScanLimit) ? file : CUtil::MoveToDirectory(file, basePath);
        // The extension wins over the format field, so a .BIN file is read as raw even on a line
        // that asks for hexadecimal text.
        m_format = FormatOfExtension(m_fileName);
    }
    m_problem = CheckFileField(shortForm, hasFileField);
    if (!m_problem.empty()) {
        m_count = 0;
        m_length = kFixedSize;
        return;
    }
    // A preset length is that of the whole record: 117 gives a count of 100. A named file is not
    // opened here; Extract finds out whether it matches.
    if (presetLength != 0) {
        m_length = presetLength;
        m_count = presetLength > kFixedSize ? presetLength - kFixedSize : 0;
        return;
    }
    if (m_fileName.empty()) {
        // The count is clamped before the cast, so 65537 is checked as 65535 and not as 1.
        m_problem = CheckDataFields(line, kWrMemFirstDataField, static_cast<WORD>(std::min<DWORD>(m_count, 0xFFFF)),
                                    kMaxLineBytes, "WR_MEM");
        if (m_count > kMaxLineBytes && m_problem.empty())
            m_problem = "WR_MEM: a line carries at most " + std::to_string(kMaxLineBytes) + " data bytes.";
        if (!m_problem.empty())
            m_count = 0;
        m_length = kFixedSize + m_count;
        return;
    }
    // The C and hexadecimal sizes count parsed values, not file bytes. Scrambled files are
    // measured like raw ones, because Descramble works in place on the same number of bytes.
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
        // The file by the name it was found under on disk.
        m_problem = "WR_MEM: the payload of " + std::to_string(size) + " bytes in " + ResolvePath(m_fileName) +
                    " does not fit the dataset image of " + std::to_string(CDatasetImage::kCapacity) + " bytes.";
        size = 0;
    }
    m_count = static_cast<DWORD>(size);
    m_length = kFixedSize + m_count;
}

// Views a record already in an image without copying it, so the image must stay in place until
// Execute is done. The memory token and the address are not read back, as Execute does not use
// them.
CRecWrMem::CRecWrMem(const BYTE* record, WORD recordIndex, bool deviceIsAddress)
    : CRec(recordIndex), m_memory(0), m_deviceIsAddress(deviceIsAddress)
{
    ReadHeader(record);
    m_type = kRecWrMem;
    m_count = GetLe32(record + 9);
    m_data = record + kFixedSize;
}

int CRecWrMem::FileFieldNumber(const std::string& line)
{
    return CountFields(line) <= kShortFormFields ? kShortFileField : kLongFileField;
}

DWORD CRecWrMem::FormatOfExtension(const std::string& fileName)
{
    // Upper-cased so that "bin" and "BIN" match; a name without an extension falls through to
    // hexadecimal.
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
    // When the status cannot be had or the name is no regular file, opening it decides: either the
    // user is prompted or the reader gives the length.
    if (::stat(ResolvePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        CFileBuf file(kReaderSize);
        if (!OpenPayload(file, name))
            return 0;
        return file.GetLength();
    }
    return static_cast<std::uint64_t>(st.st_size);
}

// Counts lines that are not blank, three bytes for each, so 1000 values measure 3000 bytes. The
// digits are not checked here; AppendHexLine finds a bad line when the payload is read.
std::uint64_t CRecWrMem::GetFileLenHex(const std::string& name)
{
    CFileBuf file(kReaderSize);
    if (!OpenPayload(file, name))
        return 0;
    std::uint64_t lines = 0;
    std::string line;
    for (DWORD offset = 0; ReadHexLine(file, line, offset);)
        ++lines;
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

// Takes the values on the lines between the one with the opening brace and the one with the
// closing brace. Those two lines are passed over whole, so a value on either of them is not taken.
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
        // In lower case, one search for "0x" finds "0X" as well.
        std::ranges::transform(line, line.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!opened) {
            opened = line.find('{') != std::string::npos;
        } else if (line.find('}') != std::string::npos) {
            break;
        } else {
            // At most two characters after each "0x" are converted, so "0x12, 0x7" gives 12 and
            // 07.
            for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2)) {
                unsigned value = 0;
                // A "0x" with no hexadecimal number behind it gives no value and leaves `first` as
                // it was.
                if (std::sscanf(line.substr(at + 2, 2).c_str(), "%x", &value) != 1)
                    continue;
                // Only the leading value can be dropped: 0x7E, 0x7E, 0x01 keeps 7E and 01.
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

// Unlike the measuring functions this does not prompt: a failure goes into m_problem. A
// CFileException from the reader passes through to Extract, which makes it a problem as well.
bool CRecWrMem::ReadPayload(std::vector<BYTE>& payload)
{
    CFileBuf file(kReaderSize);
    if (!file.Open(m_fileName, CFileBuf::modeRead | CFileBuf::modeCtrlZIsData)) {
        m_problem = "Could not open input file:\n" + m_fileName;
        return false;
    }
    // Kept from the reader because the name on disk can differ from the one on the line.
    m_openedPath = file.GetPath();
    if (m_format == kFormatCArray) {
        payload = ParseCArray(file);
    } else if (m_format == kFormatHex) {
        std::string line;
        for (DWORD offset = 0; ReadHexLine(file, line, offset);) {
            const std::string problem = AppendHexLine(line, payload);
            if (!problem.empty()) {
                // Named by the file as opened and the line in it.
                m_problem = problem + "\n" + CCmdFile::DescribeOffset(file.GetPath(), offset);
                return false;
            }
        }
    } else {
        payload.resize(m_count);
        // Asks for the measured count, so a file that has shrunk since then gives a short read and
        // fails.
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

// Nothing is written to `to` until the whole payload is in hand, so a return of 0 leaves the image
// as it was.
DWORD CRecWrMem::Extract(BYTE* to, const std::string& line, CCmdFile& cmdFile)
{
    std::vector<BYTE> payload;
    if (m_fileName.empty()) {
        payload.resize(m_count);
        ConvertDataFields(line, kWrMemFirstDataField, static_cast<WORD>(m_count), payload.data());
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
    // The numbers sit at odd offsets in little-endian order, so they are stored through PutLe32
    // and not through a DWORD pointer.
    PutLe32(to + 9, m_count);
    PutLe32(to + 13, m_address);
    std::copy(payload.begin(), payload.end(), to + kFixedSize);
    m_data = to + kFixedSize;
    // FitsIndirectPath later passes this same place in the image to PayloadFileOf, to name the
    // file in its message.
    if (!m_fileName.empty())
        cmdFile.NotePayloadFile(m_data, m_openedPath);
    return kFixedSize + m_count;
}

// ---------------------------------------------------------------- execution

namespace {

constexpr BYTE kBurstSubAddress = 0x7E;
// First video-decoder chips whose payload goes into their patch memory:
// QMD6634, QMD6637, QMD6650.
constexpr int kPatchMemoryDecoders[] = {5, 6, 11};

// The QMD6634 family's host port.
constexpr DWORD kHostControlBase = 0xB00000;
// Shared by both downloads: one pairs it with kHostControlBase, the other with kWideControlBase.
constexpr BYTE kHostControl = 0x60;
constexpr DWORD kPatchBase = 0x400000;
constexpr BYTE kHostDataRegister = 0xE0;

// The QMD8804's 32-bit internal addresses.
constexpr DWORD kWideControlBase = 0xB0000000;
constexpr DWORD kWideAfeBase = 0xA0000000;
constexpr BYTE kWideStrap = 0x34;
constexpr BYTE kWideAfeClock = 0x2F;
constexpr DWORD kWidePatchBase = 0x40000000;

constexpr DWORD kExtra = 0xFFFFFFFF;

// The flag and the view are independent: the flag is set even when there is no view, and polling
// stops even when the caller passes no flag.
void PollingOff(int* pollingSwitched)
{
    if (pollingSwitched != nullptr)
        *pollingSwitched = 1;
    if (CLumbraView* view = CLumbraView::Get())
        view->SetRealTimePolling(0);
}

// The device slot the configuration gives the address, -1 when none.
int ConfiguredSlot(BYTE i2cAddress)
{
    const CConfigTable* config = Ctx().ConfigTable();
    return config != nullptr ? config->FindDeviceByI2CAddress(i2cAddress) : -1;
}

} // namespace

bool CRecWrMem::FitsIndirectPath(const CCmdFile* keeper) const
{
    if (m_count <= kMaxIndirectPayload)
        return true;
    // A record built from an image has no file name of its own, so the keeper is asked by the
    // payload's place.
    std::string file = keeper != nullptr ? keeper->PayloadFileOf(m_data) : std::string();
    if (file.empty())
        file = "the command line";
    ReportMessage("WR_MEM: the payload of " + std::to_string(m_count) + " bytes from " + file +
                  " is larger than the " + std::to_string(kMaxIndirectPayload) +
                  " bytes a download into the device's memory takes; nothing was sent.");
    return false;
}

void CRecWrMem::KeepPayload(CCmdFile* keeper, bool sent) const
{
    if (keeper == nullptr)
        return;
    // A download that failed, at its first step or later, left the device's
    // memory holding no payload the verification could compare with.
    if (sent)
        keeper->TakePatchPayload(m_data, m_count);
    else
        keeper->ForgetPatchPayload();
}

// Settles the bus address first, then chooses the path. A line that gives a raw address goes out
// as a burst, since the indirect paths are chosen by family. The result is 0 on every path, so a
// failure shows only in the reports and in what the keeper holds.
int CRecWrMem::Execute(int* pollingSwitched, CDeviceManager* manager, CCmdFile* keeper)
{
    const CConfigTable* config = Ctx().ConfigTable();
    CI2CBus* bus = Ctx().Bus();
    if (config == nullptr || bus == nullptr)
        return 0;
    BYTE address = GetDevice();
    if (!m_deviceIsAddress) {
        if (!IsKnownFamily(GetDevice()))
            return 0;
        address = static_cast<BYTE>(config->GetI2CAddress(GetDevice()));
        if (config->FindDeviceByI2CAddress(address) < 0)
            return 0; // a family without a device: nothing is sent
        const bool wide = GetDevice() == kFamilyQMD8804;
        const int chip = config->GetChipNumber(CConfigTable::kVidDec);
        // Both tests are needed: the family says the line is for the first video decoder, the chip
        // number that this decoder has patch memory. Other decoders go on to the burst.
        const bool patchMemory = GetDevice() == kFamilyVidDec &&
                                 std::ranges::find(kPatchMemoryDecoders, chip) != std::end(kPatchMemoryDecoders);
        if (wide || patchMemory) {
            // Tested before polling or the device is touched. After a refusal nothing was sent, so
            // the keeper's earlier payload stands.
            if (!FitsIndirectPath(keeper))
                return 0;
            PollingOff(pollingSwitched);
            const bool sent = wide ? WriteQMD8804Memory(address, manager) : WriteQMD6634Memory(address, manager);
            KeepPayload(keeper, sent);
            return 0;
        }
    }
    bool sent = true;
    {
        CWaitCursor wait;
        try {
            bus->WriteBlock(address, kBurstSubAddress, m_data, static_cast<int>(m_count), true, true, false);
        } catch (const CUserException& e) {
            sent = false;
            // The last argument repeats the last one given to WriteBlock; change the two together.
            const CRefusedByte refused =
                RefusedByteOf(e, kBurstSubAddress, m_data, static_cast<int>(m_count), false);
            bus->ReportError(true, address, refused.sub, refused.data, e.GetCode());
        }
    }
    KeepPayload(keeper, sent);
    // Compares addresses and not families, so a line with the decoder's raw address counts too.
    // This also happens after a failed burst.
    if (address == config->GetI2CAddress(CConfigTable::kVidDec))
        PollingOff(pollingSwitched);
    return 0;
}

// Reads the control register, sets bit 0, writes the payload, sets bits 0 and 1, then drops bit 0.
// A control value of 0x40 gives the writes 0x41, 0x43 and 0x42; the upper six bits stay as they
// were read.
bool CRecWrMem::WriteQMD6634Memory(BYTE i2cAddress, CDeviceManager* manager)
{
    const int slot = ConfiguredSlot(i2cAddress);
    if (slot < 0 || manager == nullptr)
        return false;
    const DWORD s = static_cast<DWORD>(slot);
    // Each step needs the one before: after a failure, reported by the
    // device, the download ends.
    BYTE control = 0;
    if (!manager->ReadIndirect(s, kHostControl, 1, &control, i2cAddress, kHostControlBase, true, kExtra))
        return false;
    BYTE value = static_cast<BYTE>(control | 0x01);
    if (!manager->WriteIndirect(s, kHostControl, 1, &value, i2cAddress, kHostControlBase, true, kExtra))
        return false;
    // The cast keeps the length only because Execute has called FitsIndirectPath; another caller
    // must make that test first.
    if (!manager->WriteIndirect(s, 0, static_cast<WORD>(m_count), m_data, i2cAddress, kPatchBase, true, kExtra))
        return false;
    value = static_cast<BYTE>(control | 0x03);
    if (!manager->WriteIndirect(s, kHostControl, 1, &value, i2cAddress, kHostControlBase, true, kExtra))
        return false;
    // The host access ends with a write straight to the data register.
    value = static_cast<BYTE>(value & 0xFE);
    // WriteReg throws where the manager's calls return false, so this step has to make its own
    // report.
    try {
        Ctx().Bus()->WriteReg(i2cAddress, kHostDataRegister, value, true);
    } catch (const CUserException& e) {
        Ctx().Bus()->ReportError(true, i2cAddress, kHostDataRegister, value, e.GetCode());
        return false;
    }
    return true;
}

// Follows the same pattern as WriteQMD6634Memory, but the control register is written outright
// without being read, and the clock may be changed before the payload goes out.
bool CRecWrMem::WriteQMD8804Memory(BYTE i2cAddress, CDeviceManager* manager)
{
    const int slot = ConfiguredSlot(i2cAddress);
    if (slot < 0 || manager == nullptr)
        return false;
    const DWORD s = static_cast<DWORD>(slot);
    // Each step needs the one before: after a failure, reported by the
    // device, the download ends.
    BYTE value = 0x01;
    if (!manager->WriteIndirect(s, kHostControl, 1, &value, i2cAddress, kWideControlBase, true, kExtra))
        return false;
    BYTE strap[4] = {};
    if (!manager->ReadIndirect(s, kWideStrap, 4, strap, i2cAddress, kWideAfeBase, true, kExtra))
        return false;
    // The low two bits are masked off, so 0xFFFFFFF0 to 0xFFFFFFF3 all match the first value
    // below.
    const DWORD straps = CUtil::BytesToDword(strap[0], strap[1], strap[2], strap[3]) & ~DWORD{3};
    if (straps == 0xFFFFFFF0 || straps == 0xFFFFFFE0) {
        BYTE clock = 0;
        if (!manager->ReadIndirect(s, kWideAfeClock, 1, &clock, i2cAddress, kWideAfeBase, true, kExtra))
            return false;
        // Keeps the low two bits, sets bits 3 and 4 and clears the rest: 0xA6 becomes 0x1A.
        clock = static_cast<BYTE>((clock & 0x03) | 0x18);
        if (!manager->WriteIndirect(s, kWideAfeClock, 1, &clock, i2cAddress, kWideAfeBase, true, kExtra))
            return false;
    }
    if (!manager->WriteIndirect(s, 0, static_cast<WORD>(m_count), m_data, i2cAddress, kWidePatchBase, true, kExtra))
        return false;
    // The order counts: 0x03 raises bit 1 while bit 0 is still set, and 0x02 then drops bit 0.
    for (BYTE step : {BYTE{0x03}, BYTE{0x02}}) {
        value = step;
        if (!manager->WriteIndirect(s, kHostControl, 1, &value, i2cAddress, kWideControlBase, true, kExtra))
            return false;
    }
    return true;
}
