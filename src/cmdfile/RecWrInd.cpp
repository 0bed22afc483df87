/*
 * Writes a block of data bytes to an indirect address of a configured device. The text constructor
 * only checks the data fields; Serialize converts them into the image, and Execute sends them from
 * there. The object keeps a pointer into that image, so the buffer must stay alive and unchanged
 * until Execute is done.
 */
#include "cmdfile/RecWrInd.h"

#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/ConfigTable.h"

namespace {
constexpr int kWrIndCountField = 2;
constexpr int kWrIndAddressField = 3;
constexpr int kWrIndFirstDataField = 4;
} // namespace

CRecWrInd::CRecWrInd(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecWrInd;
    m_deviceIsAddress = ReadDeviceField(line);
    CDataset::ConvertParameter(RecordField(line, kWrIndCountField), m_count);
    CDataset::ConvertParameter(RecordField(line, kWrIndAddressField), m_address);
    // The count must agree with the data fields, since Serialize later converts m_count of them.
    m_problem = CheckDataFields(line, kWrIndFirstDataField, m_count, kMaxDataBytes, "WR_IND");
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
    ConvertDataFields(line, kWrIndFirstDataField, m_count, to + kFixedSize);
    m_data = to + kFixedSize;
    return m_length;
}

int CRecWrInd::Execute(CDeviceManager* manager, bool /*pausePoller*/)
{
    // A number in the device field is refused with a message, and the run goes on.
    if (m_deviceIsAddress) {
        Ctx().Ui().MessageBox("WR_IND command: Must use a device family name.");
        return 0;
    }
    const CConfigTable* config = Ctx().ConfigTable();
    // The family test comes before the lookup that uses the token as a table row.
    if (config == nullptr || manager == nullptr || !IsKnownFamily(m_device))
        return 0;
    const BYTE address = static_cast<BYTE>(config->GetI2CAddress(m_device));
    const int slot = config->FindDeviceByI2CAddress(address);
    if (slot < 0)
        return 0;
    BYTE offset = 0;
    // The split is made for this slot, so the slot must be known first. It yields two parts, the
    // returned base and the offset byte, and the write needs both.
    const DWORD base = manager->SplitIndirectAddress(static_cast<DWORD>(slot), m_address, &offset);
    // A refused write has been reported by the device; as after a refused
    // WR_REG, the dataset goes on.
    static_cast<void>(
        manager->WriteIndirect(static_cast<DWORD>(slot), offset, m_count, m_data, address, base, true, 0xFFFFFFFF));
    return 0;
}
