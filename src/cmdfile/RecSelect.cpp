#include "cmdfile/RecSelect.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"

CRecSelect::CRecSelect(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecSelect;
    ResolveToken(RecordField(line, 1), kTableDeviceFamilies, m_device);
    CDataset::ConvertParameter(RecordField(line, 2), m_decoder);
    m_length = kSize;
}

CRecSelect::CRecSelect(const BYTE* record, WORD recordIndex) : CRec(recordIndex)
{
    ReadHeader(record);
    m_type = kRecSelect;
    m_decoder = record[8];
}

DWORD CRecSelect::Serialize(BYTE* to, const std::string& /*line*/)
{
    WriteHeader(to);
    to[8] = m_decoder;
    return m_length;
}
