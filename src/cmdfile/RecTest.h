#pragma once
// "TEST": one numbered check of a device in the I2C default test. Record
// image after the header:
//   8  u32 test id (little-endian)
//   12 payload: 44 bytes whose multi-byte fields are big-endian
// Text form: TEST,<device>,<test id>,<payload length>,<payload bytes>...
#include "cmdfile/Rec.h"

#include <string>

class CRecTest : public CRec {
public:
    static constexpr DWORD kFixedSize = 12;
    // What the test reads of its payload.
    static constexpr WORD kPayloadSize = 44;
    static constexpr WORD kMaxPayload = 251;

    CRecTest(const std::string& line, WORD recordIndex);
    CRecTest(const BYTE* record, WORD recordIndex, bool deviceIsAddress);

    DWORD Serialize(BYTE* to, const std::string& line);
    DWORD GetTestId() const { return m_testId; }
    WORD GetPayloadLength() const { return m_payloadLength; }
    const BYTE* GetPayload() const { return m_payload; }
    bool IsDeviceAddress() const { return m_deviceIsAddress; }
    // A line with fewer than 44 payload bytes cannot make a whole record.
    const std::string& GetProblem() const { return m_problem; }

private:
    DWORD m_testId = 0;
    const BYTE* m_payload = nullptr;
    WORD m_payloadLength = 0;
    bool m_deviceIsAddress = false;
    std::string m_problem;
};
