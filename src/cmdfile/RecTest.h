#pragma once
// "TEST": one numbered check of a device in the I2C default test. Record
// image after the header:
//   8  u32 test id (little-endian)
//   12 payload: 44 bytes whose multi-byte fields are big-endian
// Text form: TEST,<device>,<test id>,<payload length>,<payload bytes>...
#include "cmdfile/Rec.h"

#include <array>
#include <optional>
#include <string>

class CDeviceManager;
class CFileBuf;

class CRecTest : public CRec {
public:
    static constexpr DWORD kFixedSize = 12;
    // What the test reads of its payload.
    static constexpr WORD kPayloadSize = 44;
    static constexpr WORD kMaxPayload = 251;

    CRecTest(const std::string& line, WORD recordIndex);
    // The record's status byte (payload byte 0) is written in place: the
    // record must stand in writable memory.
    CRecTest(BYTE* record, WORD recordIndex, bool deviceIsAddress);

    // What a test id does.
    enum class Kind { None, R1, W5, S3, D5, Histogram1, Histogram2, Histogram3, Histogram4 };
    static Kind KindOf(DWORD testId);
    // Status bytes.
    static constexpr BYTE kPass = 0;
    static constexpr BYTE kFail = 2;
    // Rounds of the stability tests after the reference read.
    static constexpr int kRounds = 63;

    // Sets *testRan, runs the test on the configured device the record
    // names and writes its rows to `report` (null: no rows). A family
    // without a configured device runs nothing; so does an address of no
    // configured device for a kind that reads internal registers. Returns 0.
    int Execute(int* testRan, CDeviceManager* manager, CFileBuf* report);

    DWORD Serialize(BYTE* to, const std::string& line);
    DWORD GetTestId() const { return m_testId; }
    WORD GetPayloadLength() const { return m_payloadLength; }
    const BYTE* GetPayload() const { return m_payload; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }
    // A line with fewer than 44 payload bytes cannot make a whole record.
    const std::string& GetProblem() const { return m_problem; }

private:
    // The payload with its multi-byte fields in host order.
    struct Check {
        DWORD address = 0;
        WORD mask = 0;
        WORD expected = 0;
    };
    struct Work {
        std::array<BYTE, 4> head{};
        std::array<Check, 5> checks{};
    };
    struct Target;
    void RunSingleRead(const Target& t, Work& work);
    void RunChecks(const Target& t, Work& work, Kind kind);
    void RunHistogram(const Target& t, Kind kind);
    void SetUpWrite(const Target& t, const Work& work);
    // Each gives nothing for a value that was not read (refused, or not
    // tried after a held bus): such a value fails its test and is never
    // compared, shown or counted.
    std::optional<WORD> ReadCheck(const Target& t, const Check& check) const;
    std::optional<BYTE> ReadDirect(const Target& t, DWORD sub, bool widen) const;
    std::optional<WORD> ReadWord(const Target& t, BYTE offset, DWORD base, WORD count) const;
    void Row(const Target& t, const std::string& text) const;
    std::string IdText() const;

    DWORD m_testId = 0;
    BYTE* m_payload = nullptr;
    WORD m_payloadLength = 0;
    bool m_deviceIsAddress = false;
    std::string m_problem;
};
