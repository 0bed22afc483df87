#include "cmdfile/RecWrInd.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"

namespace {
constexpr int kDeviceField = 1;
constexpr int kCountField = 2;
constexpr int kAddressField = 3;
constexpr int kFirstDataField = 4;
} // namespace

CRecWrInd::CRecWrInd(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecWrInd;
    if (ResolveToken(RecordField(line, kDeviceField), kTableDeviceFamilies, m_device) == 1) {
        m_type |= kAddressFlag;
        m_deviceIsAddress = true;
    }
    CDataset::ConvertParameter(RecordField(line, kCountField), m_count);
    CDataset::ConvertParameter(RecordField(line, kAddressField), m_address);
    m_problem = CheckDataFields(line, kFirstDataField, m_count, kMaxDataBytes, "WR_IND");
    m_length = kFixedSize + m_count;
}

CRecWrInd::CRecWrInd(const BYTE* record, WORD recordIndex, bool deviceIsAddress)
    : CRec(recordIndex), m_deviceIsAddress(deviceIsAddress)
{
    ReadHeader(record);
    m_type = kRecWrInd;
    m_count = GetLe16(record + 8);
    m_address = GetLe32(record + 10);
    m_data = record + kFixedSize;
}

DWORD CRecWrInd::Serialize(BYTE* to, const std::string& line)
{
    WriteHeader(to);
    PutLe16(to + 8, m_count);
    PutLe32(to + 10, m_address);
    ConvertDataFields(line, kFirstDataField, m_count, to + kFixedSize);
    m_data = to + kFixedSize;
    return m_length;
}
