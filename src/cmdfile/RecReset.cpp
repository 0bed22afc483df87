/*
 * Carries a software reset as a 10-byte record and runs it on one configured device. Execute goes
 * from family token to I2C address to device slot; a record that already holds an address skips
 * the first step.
 */
#include "cmdfile/RecReset.h"

#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "shell/ConfigTable.h"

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
    // Without a positive result from GetField the member keeps its default of 100 ms.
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

int CRecReset::Execute(CDeviceManager* manager)
{
    const CConfigTable* config = Ctx().ConfigTable();
    if (config == nullptr || manager == nullptr)
        return 0;
    // The token is used as a table row just below, so an unknown word's 255 has to stop here. An
    // address is no row and skips the test.
    if (!m_deviceIsAddress && !IsKnownFamily(m_device))
        return 0;
    const int address = m_deviceIsAddress ? m_device : config->GetI2CAddress(m_device);
    const int slot = config->FindDeviceByI2CAddress(address);
    if (slot >= 0)
        manager->ResetDevice(static_cast<DWORD>(slot), m_time);
    return 0;
}
