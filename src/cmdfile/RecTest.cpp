#include "cmdfile/RecTest.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"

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
    if (m_payloadLength < kPayloadSize)
        m_problem = "TEST: the payload is " + std::to_string(m_payloadLength) + " bytes; a test reads " +
                    std::to_string(kPayloadSize) + ".";
    else
        m_problem = CheckDataFields(line, kFirstPayloadField, m_payloadLength, kMaxPayload, "TEST");
    m_length = kFixedSize + m_payloadLength;
}

CRecTest::CRecTest(const BYTE* record, WORD recordIndex, bool deviceIsAddress)
    : CRec(recordIndex), m_deviceIsAddress(deviceIsAddress)
{
    ReadHeader(record);
    m_type = kRecTest;
    m_testId = GetLe32(record + 8);
    m_payloadLength = static_cast<WORD>(m_length > kFixedSize ? m_length - kFixedSize : 0);
    m_payload = record + kFixedSize;
}

DWORD CRecTest::Serialize(BYTE* to, const std::string& line)
{
    WriteHeader(to);
    PutLe32(to + 8, m_testId);
    ConvertDataFields(line, kFirstPayloadField, m_payloadLength, to + kFixedSize);
    m_payload = to + kFixedSize;
    return m_length;
}
