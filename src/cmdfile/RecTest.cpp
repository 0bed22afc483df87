/*
 * Runs one numbered device test over I2C and leaves its outcome in the record and in report rows.
 * Execute resolves the device, decodes the payload into host order and lets KindOf choose between
 * a single read, a set of checks and a histogram. All reads pass through ReadDirect or ReadWord,
 * which return an empty optional on failure, so a missing value travels up as a failed comparison
 * or an uncounted sample. The payload pointer refers to the caller's record image, which must
 * outlive the object; a record built from text has none until Serialize has run.
 */
#include "cmdfile/RecTest.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "common/FileBuf.h"
#include "common/NumberText.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "regedit/MyPage.h"
#include "shell/ConfigTable.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace {
constexpr int kIdField = 2;
constexpr int kLengthField = 3;
constexpr int kFirstPayloadField = 4;
} // namespace

CRecTest::CRecTest(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecTest;
    m_deviceIsAddress = ReadDeviceField(line);
    CDataset::ConvertParameter(RecordField(line, kIdField), m_testId);
    CDataset::ConvertParameter(RecordField(line, kLengthField), m_payloadLength);
    // The 44 bytes are 4 head bytes and five checks of 8 bytes each. A shorter payload is noted as
    // a problem, yet the length below is still computed from the number given.
    if (m_payloadLength < kPayloadSize)
        m_problem = "TEST: the payload is " + std::to_string(m_payloadLength) + " bytes; a test reads " +
                    std::to_string(kPayloadSize) + ".";
    else
        m_problem = CheckDataFields(line, kFirstPayloadField, m_payloadLength, kMaxPayload, "TEST");
    m_length = kFixedSize + m_payloadLength;
}

CRecTest::CRecTest(BYTE* record, WORD recordIndex, bool deviceIsAddress)
    : CRec(recordIndex), m_deviceIsAddress(deviceIsAddress)
{
    ReadHeader(record);
    m_type = kRecTest;
    m_testId = GetLe32(record + 8);
    // The comparison keeps a length below 12 from wrapping around in the unsigned subtraction. A
    // length of 56 gives 44 payload bytes, the least Execute accepts.
    m_payloadLength = static_cast<WORD>(m_length > kFixedSize ? m_length - kFixedSize : 0);
    m_payload = record + kFixedSize;
}

DWORD CRecTest::Serialize(BYTE* to, const std::string& line)
{
    WriteHeader(to);
    PutLe32(to + 8, m_testId);
    ConvertDataFields(line, kFirstPayloadField, m_payloadLength, to + kFixedSize);
    // From here on Execute works on the written image, so its status byte lands there and not in a
    // copy.
    m_payload = to + kFixedSize;
    return m_length;
}

// ---------------------------------------------------------------- kinds

namespace {

using Kind = CRecTest::Kind;

// Runs of test ids: first to last, every id or every second one.
struct IdRun {
    DWORD first;
    DWORD last;
    DWORD step;
    Kind kind;
};

// The runs do not overlap, so their order does not affect the result. Runs with step 2 interleave:
// from 0x30271 the odd ids are W5 and from 0x30272 the even ones D5. Ids in a gap, such as
// 0x30234, have no kind.
constexpr IdRun kIdRuns[] = {
    {0x30100, 0x301FF, 1, Kind::R1},
    {0x30200, 0x30204, 1, Kind::W5}, {0x30205, 0x30208, 1, Kind::S3}, {0x30209, 0x30209, 1, Kind::W5},
    {0x3020A, 0x3022C, 1, Kind::D5}, {0x3022D, 0x30232, 1, Kind::W5}, {0x30233, 0x30233, 1, Kind::D5},
    {0x30235, 0x3023A, 1, Kind::D5}, {0x3023B, 0x3023F, 1, Kind::W5}, {0x30240, 0x3025F, 1, Kind::D5},
    {0x30260, 0x30262, 1, Kind::W5}, {0x30265, 0x3026A, 1, Kind::W5}, {0x3026B, 0x3026E, 1, Kind::D5},
    {0x30270, 0x30270, 1, Kind::D5}, {0x30271, 0x3027B, 2, Kind::W5}, {0x30272, 0x3027C, 2, Kind::D5},
    {0x3027D, 0x3027E, 1, Kind::W5}, {0x3027F, 0x3027F, 1, Kind::D5}, {0x30280, 0x3028C, 2, Kind::W5},
    {0x30281, 0x3028B, 2, Kind::D5}, {0x3028D, 0x30293, 1, Kind::D5}, {0x30294, 0x3029A, 1, Kind::W5},
    {0x3029C, 0x302AB, 1, Kind::D5}, {0x302AC, 0x302AD, 1, Kind::S3}, {0x302AE, 0x302B1, 1, Kind::W5},
    {0x302B2, 0x302B2, 1, Kind::D5}, {0x302B3, 0x302C6, 1, Kind::W5}, {0x302C7, 0x302DC, 1, Kind::D5},
    {0xF0101, 0xF0101, 1, Kind::Histogram1}, {0xF0102, 0xF0102, 1, Kind::Histogram2},
    {0xF0103, 0xF0103, 1, Kind::Histogram3}, {0xF0104, 0xF0104, 1, Kind::Histogram4},
};

constexpr DWORD kIndirectBaseMask = 0x300;
constexpr DWORD kHistogramBase = 0x300;
constexpr DWORD kSetUpSettleMs = 100;
constexpr int kRowLimit = 256;
constexpr const char* kBinHeading = "           Cnt      value ";

// A histogram of 16-bit counters over the values 0 to size - 1.
class CBins {
public:
    explicit CBins(std::size_t size) : m_counts(size, 0) {}
    // A value that was not read is not counted.
    void Add(std::optional<DWORD> value)
    {
        // A value beyond the last bin is dropped, not clamped into it.
        if (value && *value < m_counts.size())
            ++m_counts[*value];
    }
    // Empty bins give no row; the others show the count in decimal and the bin's value in hex.
    template <typename Write>
    void WriteRows(Write&& write) const
    {
        for (std::size_t bin = 0; bin < m_counts.size(); ++bin)
            if (m_counts[bin] != 0)
                write(FormatNumber("            %4d   %4X", m_counts[bin], static_cast<unsigned>(bin)));
    }

private:
    // A WORD is wide enough: the sample count comes from two bytes, at most 65535, and a sample
    // adds at most one to a histogram.
    std::vector<WORD> m_counts;
};

} // namespace

CRecTest::Kind CRecTest::KindOf(DWORD testId)
{
    // The distance from the run's first id must be a multiple of its step. For 0x30274 the run
    // from 0x30271 leaves 3 % 2 = 1 and is passed over; the run from 0x30272 leaves 0 and gives
    // D5.
    for (const IdRun& run : kIdRuns)
        if (testId >= run.first && testId <= run.last && (testId - run.first) % run.step == 0)
            return run.kind;
    return Kind::None;
}

// ---------------------------------------------------------------- execution

struct CRecTest::Target {
    CDeviceManager* manager;
    CFileBuf* report;
    BYTE address;
    // -1 when no device object was found, even if the configuration has a slot. ReadWord then
    // yields nothing, while ReadDirect needs only the address.
    int slot;
    bool repeatedStart;
};

std::string CRecTest::IdText() const
{
    return FormatNumber("%2X.%2X.%2X.%2X", (m_testId >> 24) & 0xFF, (m_testId >> 16) & 0xFF, (m_testId >> 8) & 0xFF,
                  m_testId & 0xFF);
}

void CRecTest::Row(const Target& t, const std::string& text) const
{
    if (t.report != nullptr)
        t.report->WriteLine(text.c_str(), kRowLimit);
}

int CRecTest::Execute(int* testRan, CDeviceManager* manager, CFileBuf* report)
{
    // Set before the checks below, so a test that ends early still counts as run.
    if (testRan != nullptr)
        *testRan = 1;
    const CConfigTable* config = Ctx().ConfigTable();
    // The length test guards the decoding below: the last check starts at byte 36 and its expected
    // value ends at byte 44.
    if (config == nullptr || Ctx().Bus() == nullptr || m_payload == nullptr || m_payloadLength < kPayloadSize)
        return 0;
    if (!m_deviceIsAddress && !IsKnownFamily(GetDevice()))
        return 0;
    const BYTE address = m_deviceIsAddress ? GetDevice() : static_cast<BYTE>(config->GetI2CAddress(GetDevice()));
    const int slot = config->FindDeviceByI2CAddress(address);
    // An address without a slot goes on, because R1 and D5 talk to the bus by address alone.
    if (!m_deviceIsAddress && slot < 0)
        return 0;
    CDevice* device = slot >= 0 && manager != nullptr ? manager->GetDevice(static_cast<DWORD>(slot)) : nullptr;
    bool repeatedStart = true;
    // The device's own setting replaces the default of true, except when the record gives an
    // address and that device is of the generic family.
    if (device != nullptr && !(m_deviceIsAddress && device->GetFamily() == kFamilyGenericI2C))
        repeatedStart = device->GetRepeatedStart();
    const Target t{manager, report, address, device != nullptr ? slot : -1, repeatedStart};

    Work work;
    // Head byte 0 is the status, byte 1 the sub-address and byte 2 the value to expect (R1) or to
    // write first (W5, S3, D5). R1 puts what it read into byte 3.
    std::copy(m_payload, m_payload + 4, work.head.begin());
    for (std::size_t k = 0; k < work.checks.size(); ++k) {
        const BYTE* at = m_payload + 4 + 8 * k;
        // The fields are read as little-endian and then swapped, which gives their big-endian
        // value: bytes 00 00 03 21 load as 0x21030000 and become 0x321. The address takes 4 bytes,
        // mask and expected value 2 each.
        work.checks[k] = {CDataset::SwapBytes32(GetLe32(at)), CDataset::SwapBytes16(GetLe16(at + 4)),
                          CDataset::SwapBytes16(GetLe16(at + 6))};
    }

    const Kind kind = KindOf(m_testId);
    // Kinds that read internal registers need the device.
    if (kind != Kind::None && kind != Kind::R1 && kind != Kind::D5 && t.slot < 0)
        return 0;
    switch (kind) {
    // An id without a kind leaves the status byte as it was and writes no row.
    case Kind::None:
        break;
    case Kind::R1:
        RunSingleRead(t, work);
        break;
    case Kind::W5:
    case Kind::S3:
    case Kind::D5:
        RunChecks(t, work, kind);
        break;
    default:
        RunHistogram(t, kind);
        break;
    }
    return 0;
}

std::optional<BYTE> CRecTest::ReadDirect(const Target& t, DWORD sub, bool widen) const
{
    // Widened with its sign, a sub-address byte 0xFF reads without a
    // sub-address phase.
    const DWORD wire = widen && sub == 0xFF ? CI2CBus::kNoSubAddress : sub;
    BYTE value = 0;
    // Asked before every read, because one D5 test can make 63 * 5 = 315 of them.
    if (CI2CReportRun::ThreadBusHeld())
        return std::nullopt; // the run ends: nothing more goes onto a held bus
    try {
        Ctx().Bus()->ReadReg(t.address, wire, &value, true, t.repeatedStart);
    } catch (const CUserException& e) {
        // The exception ends here: the caller sees only an empty value and fails the test. The
        // report names the record's sub-address, not the wire value that may have replaced it.
        Ctx().Bus()->ReportError(false, t.address, sub, 0, e.GetCode());
        return std::nullopt;
    }
    return value;
}

// Puts the device into the state the checks expect. A refused write is reported but does not stop
// the test: the wait and the checks still follow. On a held bus there is neither write nor wait,
// and the reads that follow refuse by themselves.
void CRecTest::SetUpWrite(const Target& t, const Work& work)
{
    const BYTE sub = work.head[1];
    const DWORD wire = sub == 0xFF ? CI2CBus::kNoSubAddress : sub;
    if (CI2CReportRun::ThreadBusHeld())
        return;
    try {
        Ctx().Bus()->WriteReg(t.address, wire, work.head[2], true);
    } catch (const CUserException& e) {
        Ctx().Bus()->ReportError(true, t.address, sub, work.head[2], e.GetCode());
    }
    WaitClockMs(kSetUpSettleMs);
}

// Reads through the device manager, so it needs a slot; the slot is tested first because -1 must
// not reach the cast to DWORD.
std::optional<WORD> CRecTest::ReadWord(const Target& t, BYTE offset, DWORD base, WORD count) const
{
    BYTE bytes[2] = {};
    // A word that was not read (reported) is no value; after a held bus the
    // run reads nothing more.
    if (t.manager == nullptr || t.slot < 0 || CI2CReportRun::ThreadBusHeld()
        || !t.manager->ReadIndirect(static_cast<DWORD>(t.slot), offset, count, bytes, t.address, base, true,
                                    0xFFFFFFFF))
        return std::nullopt;
    // The low byte comes first: bytes 34 12 make 0x1234.
    return static_cast<WORD>(bytes[0] | (bytes[1] << 8));
}

std::optional<WORD> CRecTest::ReadCheck(const Target& t, const Check& check) const
{
    // Address 0x321 splits into offset 0x21 and base 0x300; bits above the low ten are ignored.
    const std::optional<WORD> word =
        ReadWord(t, static_cast<BYTE>(check.address), check.address & kIndirectBaseMask, 2);
    if (!word)
        return std::nullopt;
    // Only the value read is masked. An expected value from the payload must therefore have no
    // bits outside the mask, or it can never match.
    return static_cast<WORD>(*word & check.mask);
}

namespace {
// A value column of a result row: the value read, or "--" where nothing was.
std::string TestValueColumn(std::optional<WORD> value)
{
    return value ? FormatNumber("%4X", *value) : std::string("  --");
}

// A row: the test id, its status and its value columns, tab-separated.
std::string TestResultRow(const std::string& id, bool pass, std::initializer_list<std::optional<WORD>> values)
{
    // The verdict stands before the values, so rows with different numbers of columns line up at
    // the front.
    std::string row = id + "\t  " + (pass ? "PASS" : "FAIL!!!");
    for (const std::optional<WORD>& value : values)
        row += "\t  " + TestValueColumn(value);
    return row;
}

// Equal only when the value was read.
bool TestValueMatches(std::optional<WORD> value, std::optional<WORD> expected)
{
    return value && expected && *value == *expected;
}
} // namespace

void CRecTest::RunSingleRead(const Target& t, Work& work)
{
    // Not widened: here 0xFF is sent as an ordinary sub-address.
    const std::optional<BYTE> value = ReadDirect(t, work.head[1], false);
    const bool pass = value && *value == work.head[2];
    if (value)
        m_payload[3] = *value; // a value nobody read is not stored
    // Written even when the read failed; byte 3 then keeps its old content beside a failed status.
    m_payload[0] = pass ? kPass : kFail;
    Row(t, TestResultRow(IdText(), pass, {value ? std::optional<WORD>(*value) : std::nullopt}));
}

// Does the set-up write, then either compares five internal values once (W5) or watches values
// over many rounds (S3, D5). Whichever way it goes, it stores one status and writes one row.
void CRecTest::RunChecks(const Target& t, Work& work, Kind kind)
{
    SetUpWrite(t, work);
    std::array<std::optional<WORD>, 5> values{};
    bool pass = true;
    if (kind == Kind::W5) {
        for (std::size_t k = 0; k < 5; ++k) {
            // The read stands apart from the comparison, so all five values are still fetched for
            // the row after an early mismatch.
            values[k] = ReadCheck(t, work.checks[k]);
            pass = pass && TestValueMatches(values[k], work.checks[k].expected);
        }
        m_payload[0] = pass ? kPass : kFail;
        Row(t, TestResultRow(IdText(), pass, {values[0], values[1], values[2], values[3], values[4]}));
        return;
    }
    // The stability tests: S3 holds three internal values at what its
    // first read found, D5 five direct registers at their expected values.
    const std::size_t compared = kind == Kind::S3 ? 3 : 5;
    const auto read = [&](std::size_t k) -> std::optional<WORD> {
        if (kind == Kind::S3)
            return ReadCheck(t, work.checks[k]);
        // Only the low address byte counts. Widening makes 0xFF a read without a sub-address, the
        // same meaning it has in the set-up write.
        const std::optional<BYTE> byte = ReadDirect(t, work.checks[k].address & 0xFF, true);
        if (!byte)
            return std::nullopt;
        return static_cast<WORD>(*byte & work.checks[k].mask);
    };
    std::array<std::optional<WORD>, 5> expected{};
    // For S3 these payload values are only placeholders; the reference reads below replace them.
    for (std::size_t k = 0; k < compared; ++k)
        expected[k] = work.checks[k].expected;
    if (kind == Kind::S3)
        for (std::size_t k = 0; k < compared; ++k) {
            expected[k] = read(k); // a reference that was not read holds nothing stable
            pass = pass && expected[k].has_value();
        }
    // A mismatch ends the test after its round, not inside it, so the row shows values from the
    // round that failed. S3 reads each value up to 64 times, reference included, D5 up to 63
    // times. If a reference was missing, no round runs and the value columns show "--".
    for (int round = 0; round < kRounds && pass; ++round)
        for (std::size_t k = 0; k < compared; ++k) {
            values[k] = read(k);
            pass = pass && TestValueMatches(values[k], expected[k]);
        }
    m_payload[0] = pass ? kPass : kFail;
    // Pairs of value and expectation for the first three checks. For D5 the checks at index 3 and
    // 4 count towards the status without having a column.
    Row(t, TestResultRow(IdText(), pass, {values[0], expected[0], values[1], expected[1], values[2], expected[2]}));
}

// Samples registers repeatedly and reports how often each value occurred. There is no pass or
// fail: the status byte is left alone and the report is the only result, yet without a report the
// reads are still made.
void CRecTest::RunHistogram(const Target& t, Kind kind)
{
    // High byte first: 0x01 and 0xF4 give 500 samples. Zero samples give headings without bins.
    const DWORD samples = static_cast<DWORD>(m_payload[1]) * 256 + m_payload[2];
    const auto write = [&](const std::string& text) { Row(t, text); };
    switch (kind) {
    case Kind::Histogram1: {
        struct Named {
            const char* title;
            CBins bins;
        };
        // Each size is the matching mask below plus one, such as 8192 for 0x1FFF, so no masked
        // value falls outside its bins. Change the two together.
        Named contrast{"Contrast: ", CBins(8192)}, brightness{"Brightness: ", CBins(4096)}, gain{"Gain: ", CBins(16)},
            code1{"GainCode1:  ", CBins(64)}, code2{"GainCode2:  ", CBins(64)}, dac{"OffsetDac:  ", CBins(64)},
            ch1{"OffsetCh1:", CBins(512)}, ch2{"OffsetCh2:", CBins(512)};
        // One sampled word, shifted and masked into a bin, when it was read.
        const auto field = [](std::optional<WORD> word, int shift, DWORD mask) -> std::optional<DWORD> {
            if (!word)
                return std::nullopt;
            return (static_cast<DWORD>(*word) >> shift) & mask;
        };
        for (DWORD i = 0; i < samples; ++i) {
            contrast.bins.Add(field(ReadWord(t, 0x21, kHistogramBase, 1), 0, 0x1FFF));
            brightness.bins.Add(field(ReadWord(t, 0x22, kHistogramBase, 1), 0, 0xFFF));
            // One read serves two histograms, so both fields come from the same moment: 0x0187
            // gives gain 6 (bits 6 to 9) and code 7 (bits 0 to 5).
            const std::optional<WORD> g = ReadWord(t, 0x43, kHistogramBase, 1);
            gain.bins.Add(field(g, 6, 0xF));
            code1.bins.Add(field(g, 0, 0x3F));
            code2.bins.Add(field(ReadWord(t, 0x45, kHistogramBase, 1), 0, 0x3F));
            // Shared in the same way: 0x0605 gives 3 from bits 9 to 14 and 5 from bits 0 to 8.
            const std::optional<WORD> o = ReadWord(t, 0x46, kHistogramBase, 1);
            dac.bins.Add(field(o, 9, 0x3F));
            ch1.bins.Add(field(o, 0, 0x1FF));
            ch2.bins.Add(field(ReadWord(t, 0x47, kHistogramBase, 1), 0, 0x1FF));
        }
        write(kBinHeading);
        for (const Named* h : {&contrast, &brightness, &gain, &code1, &code2, &dac, &ch1, &ch2}) {
            write(h->title);
            h->bins.WriteRows(write);
        }
        break;
    }
    case Kind::Histogram2: {
        // One bin for each possible 16-bit value, so nothing that was read is dropped.
        CBins u(65536);
        CBins v(65536);
        for (DWORD i = 0; i < samples; ++i) {
            u.Add(ReadWord(t, 0x31, kHistogramBase, 2));
            v.Add(ReadWord(t, 0x32, kHistogramBase, 2));
        }
        write(kBinHeading);
        write("U Scale: ");
        u.WriteRows(write);
        write("V Scale: ");
        v.WriteRows(write);
        break;
    }
    case Kind::Histogram3:
    case Kind::Histogram4: {
        BYTE offset = 0x90;
        DWORD base = kHistogramBase;
        if (kind == Kind::Histogram4) {
            // Histogram4 takes its place from the payload: bytes 03 and 90 (hex) give base 0x300
            // and offset 0x90, the same place Histogram3 always reads.
            offset = m_payload[4];
            base = static_cast<DWORD>(m_payload[3]) << 8;
            write(FormatNumber("Data at (hex): %x%x", m_payload[3], m_payload[4]));
        }
        CBins bins(65536);
        for (DWORD i = 0; i < samples; ++i) {
            const std::optional<WORD> value = ReadWord(t, offset, base, 2);
            bins.Add(value);
            // These kinds also log every sample as it comes. A failed read shows "--" and enters
            // no bin, so the counts may add up to less than the sample number.
            write(FormatNumber("cnt= %d  ", static_cast<int>(i)) + TestValueColumn(value));
        }
        write(kBinHeading);
        if (kind == Kind::Histogram3)
            write("0X390 ");
        bins.WriteRows(write);
        break;
    }
    default:
        break;
    }
}
