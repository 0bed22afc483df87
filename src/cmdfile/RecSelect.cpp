/*
 * Switches the bus to one decoder by turning its number into a one-bit channel mask, used for
 * reads and writes alike.
 */
#include "cmdfile/RecSelect.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"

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

int CRecSelect::Execute(int* selectRan)
{
    // Decoder 3 shifts by 2 and gives mask 4. The unsigned subtraction and the & 31 keep the shift
    // defined for any byte: 0 wraps to a shift of 31.
    const DWORD mask = DWORD{1} << ((m_decoder - 1u) & 31u);
    if (CI2CBus* bus = Ctx().Bus()) {
        bus->SetWriteChannelMask(mask);
        bus->SetReadChannelMask(mask);
    }
    // Set even when there is no bus.
    if (selectRan != nullptr)
        *selectRan = 1;
    return 0;
}
