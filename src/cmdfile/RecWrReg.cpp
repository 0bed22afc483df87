/*
 * Turns a WR_REG command line into a dataset record and later sends that record as one block write
 * on the bus. The line constructor fixes the count, the sub-address and the record length;
 * Serialize needs the same line again for its data bytes and should run only when GetProblem() is
 * empty. A record holds a pointer into the image, so Execute needs that image still in place.
 */
#include "cmdfile/RecWrReg.h"

#include "cmdfile/CmdText.h"
#include "cmdfile/Dataset.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/RecordFields.h"
#include "common/ByteOrder.h"
#include "i2c/I2CBus.h"
#include "i2c/RefusedByte.h"
#include "platform/AppContext.h"
#include "platform/UserException.h"
#include "platform/WaitCursor.h"
#include "shell/ConfigTable.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kWrRegCountField = 2;
constexpr int kWrRegSubAddressField = 3;
constexpr int kWrRegFirstDataField = 4;
// First video-decoder chips whose polling the processor re-arms after a
// write: QMD6631, QMD2281, QMD2281A, QMD2281AM1, QMD2290.
constexpr std::array<int, 5> kRearmPollingChips = {4, 7, 8, 9, 10};
} // namespace

CRecWrReg::CRecWrReg(const std::string& line, WORD recordIndex) : CRec(recordIndex)
{
    m_type = kRecWrReg;
    m_deviceIsAddress = ReadDeviceField(line);
    CDataset::ConvertParameter(RecordField(line, kWrRegCountField), m_count);
    std::string subAddress;
    if (GetField(line, kWrRegSubAddressField, subAddress) < 0) {
        m_problem = "WR_REG: the line has no sub-address field.";
    } else if (subAddress.empty()) {
        // An empty field asks for a write without a sub-address. The flag has to say so, because
        // 0xFF is also a possible sub-address.
        m_type |= kTypeFlag;
        m_noSubAddress = true;
        m_subAddress = 0xFF;
    } else {
        BYTE value = 0;
        CDataset::ConvertParameter(subAddress, value);
        m_subAddress = value;
    }
    if (m_problem.empty())
        m_problem = CheckDataFields(line, kWrRegFirstDataField, m_count, kMaxDataBytes, "WR_REG");
    m_length = kFixedSize + m_count;
}

CRecWrReg::CRecWrReg(const BYTE* record, WORD recordIndex, bool deviceIsAddress, bool noSubAddress)
    : CRec(recordIndex), m_deviceIsAddress(deviceIsAddress), m_noSubAddress(noSubAddress)
{
    ReadHeader(record);
    // The plain type, without the flag; the two booleans from the caller carry that meaning
    // instead.
    m_type = kRecWrReg;
    m_count = GetLe16(record + 8);
    m_subAddress = record[10];
    m_data = record + kFixedSize;
}

DWORD CRecWrReg::Serialize(BYTE* to, const std::string& line)
{
    WriteHeader(to);
    PutLe16(to + 8, m_count);
    to[10] = static_cast<BYTE>(m_subAddress);
    ConvertDataFields(line, kWrRegFirstDataField, m_count, to + kFixedSize);
    m_data = to + kFixedSize;
    return m_length;
}

int CRecWrReg::Execute(int* pollingSwitched, bool pausePoller)
{
    const CConfigTable* config = Ctx().ConfigTable();
    CI2CBus* bus = Ctx().Bus();
    if (config == nullptr || bus == nullptr)
        return 0;
    BYTE address = m_device;
    if (!m_deviceIsAddress) {
        if (!IsKnownFamily(m_device))
            return 0;
        address = static_cast<BYTE>(config->GetI2CAddress(m_device));
        if (config->FindDeviceByI2CAddress(address) < 0)
            return 0;
        // Set before the write, so it holds even when the bus then fails. A line with a raw
        // address does not set it.
        if (m_device == CConfigTable::kVidDec && pollingSwitched != nullptr &&
            std::ranges::find(kRearmPollingChips, config->GetChipNumber(CConfigTable::kVidDec)) !=
                kRearmPollingChips.end())
            *pollingSwitched = 1;
    }
    // The flag decides and not the stored value, which is 0xFF in a record built without a
    // sub-address.
    const DWORD sub = m_noSubAddress ? kNoSubAddress : m_subAddress;
    CWaitCursor wait;
    try {
        bus->WriteBlock(address, sub, m_data, m_count, true, pausePoller, true);
    } catch (const CUserException& e) {
        // The report names the register whose byte the chip refused.
        const CRefusedByte refused = RefusedByteOf(e, sub, m_data, m_count, true);
        bus->ReportError(true, address, refused.sub, refused.data, e.GetCode());
    }
    return 0;
}
