#include "cmdfile/RecReset.h"

#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"

CRecReset::CRecReset(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecReset;
    BYTE device = 0;
    if (ResolveToken(RecordField(line, 1), kTableDeviceFamilies, device) == 1) {
        m_type |= kAddressFlag;
        m_deviceIsAddress = true;
    }
    m_device = RemapDevice(device);
    std::string time;
    if (GetField(line, 2, time) > 0)
        CDataset::ConvertParameter(time, m_time);
    m_length = kSize;
}

CRecReset::CRecReset(const BYTE* record, WORD recordIndex, bool deviceIsAddress)
    : CRec(recordIndex), m_deviceIsAddress(deviceIsAddress)
{
    ReadHeader(record);
    m_type = kRecReset;
    m_time = GetLe16(record + 8);
}

DWORD CRecReset::Serialize(BYTE* to, const std::string& /*line*/)
{
    WriteHeader(to);
    PutLe16(to + 8, m_time);
    return m_length;
}
