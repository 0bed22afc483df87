/*
 * Holds a pause as a 10-byte record, moving the time between text, image and the document's delay
 * function. The device byte only fills the header; the wait does not depend on it.
 */
#include "cmdfile/RecWait.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "shell/LumbraDoc.h"

namespace {
constexpr BYTE kWaitDevice = 2;
}

CRecWait::CRecWait(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecWait;
    m_device = kWaitDevice;
    CDataset::ConvertParameter(RecordField(line, 1), m_time);
    m_length = kSize;
}

CRecWait::CRecWait(const BYTE* record, WORD recordIndex) : CRec(recordIndex)
{
    ReadHeader(record);
    // Set here because ReadHeader does not restore the type.
    m_type = kRecWait;
    m_time = GetLe16(record + 8);
}

DWORD CRecWait::Serialize(BYTE* to, const std::string& /*line*/)
{
    WriteHeader(to);
    PutLe16(to + 8, m_time);
    return m_length;
}

int CRecWait::Execute()
{
    CLumbraDoc::Delay(m_time);
    return 0;
}
