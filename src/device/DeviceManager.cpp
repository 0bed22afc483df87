/*
 * Builds the devices from the configuration table, packs them into numbered slots and routes calls
 * made by slot number to the device held there. A per-slot call goes through Forward, which looks
 * the device up and either runs a small lambda on it or answers a fallback, so callers need no
 * null check of their own. One poller object serves the whole manager: the polling methods talk to
 * it, and RunPollJobs is where a job comes back in and is checked against the slots before it
 * runs. At start-up ReadRomVersions has to come before AdaptToRomVersions, which works from the
 * versions then stored. Messages to the view go through a callback that may not be set, in which
 * case they are dropped.
 */
#include "device/DeviceManager.h"

#include "decoder/FamVidDec.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "families/FamQMA7720.h"
#include "families/FamQMD8804.h"
#include "families/FamQMV9902.h"
#include "families/FamVidEnc.h"
#include "families/QMA7720Sheet.h"
#include "families/QMD8804Sheet.h"
#include "families/QMV9902Sheet.h"
#include "device/FamPrototype.h"
#include "i2c/ContI2CTestDlg.h"
#include "i2c/EvmCheck.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "regedit/PrototypeSheet.h"
#include "res/ViewMessages.h"
#include "shell/ConfigTable.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiFifoData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Formats an I2C address as it is appended to a part name: two upper-case hex digits with a
// leading zero, so 0x0A becomes "(0x0A)" and 0xB8 becomes "(0xB8)".
std::string AddressLabel(BYTE address)
{
    // A BYTE needs six characters and the terminator, so 16 is ample.
    char text[16];
    std::snprintf(text, sizeof text, "(0x%2.2X)", address);
    return text;
}

} // namespace

// Takes at most kMaxSlots rows from the table. The clamp works on the signed count before the
// cast, because a negative count cast to DWORD would turn into a huge one: -1 gives 0 rows, 20
// gives 14.
CDeviceManager::CDeviceManager(const CConfigTable& config)
    : m_rowCount(static_cast<DWORD>(std::clamp(config.GetRowCount(), 0, static_cast<int>(kMaxSlots))))
{
    // A slot number is not a row number. Rows with chip number 0 use no slot, so rows with chips
    // 5, 0, 7 fill slots 0 and 1. m_deviceCount therefore never passes m_rowCount here, which
    // keeps the array indexing in BuildDevice within kMaxSlots.
    for (DWORD row = 0; row < m_rowCount; ++row) {
        const int chip = config.GetChipNumber(static_cast<int>(row));
        if (chip == 0)
            continue;
        const DWORD slot = m_deviceCount;
        BuildDevice(slot, static_cast<DWORD>(config.GetFamilyCode(static_cast<int>(row))), static_cast<DWORD>(chip),
                    static_cast<BYTE>(config.GetI2CAddress(static_cast<int>(row))));
        // Counted even when BuildDevice found no chip class and made nothing. The slot then stays
        // empty below m_deviceCount, so code that walks the slots must expect null devices.
        ++m_deviceCount;
    }
    // These helpers are created after the device loop, so m_vbiFifoData is still null while
    // devices are built and set up. Set-up code must not call the polling methods that use it
    // without a check.
    m_evmCheck = std::make_unique<CEvmCheck>(this);
    m_contI2CTestDlg = std::make_unique<CContI2CTestDlg>(this);
    m_vbiFifoData = std::make_unique<CVbiFifoData>();
    m_vbiFifoData->SetDeviceManager(this);
}

// The body takes things down by hand because the order matters: members left to themselves are
// destroyed in reverse order of declaration, which would drop m_devices before the two tests and
// the poller that are declared ahead of it.
CDeviceManager::~CDeviceManager()
{
    // The polling worker ends first, before the devices its jobs use go, and
    // while the poller its jobs reach through this manager still exists.
    if (m_vbiFifoData)
        m_vbiFifoData->EndWorker();
    m_vbiFifoData.reset();
    // The tests go next: the continuous test refers to a device.
    m_evmCheck.reset();
    m_contI2CTestDlg.reset();
    // Resetting a unique_ptr clears the pointer before it deletes the object, so a device that
    // asks the manager for its own slot while being destroyed finds it empty.
    for (std::unique_ptr<CDevice>& device : m_devices)
        device.reset();
}

// Makes one device and stores it last, after its label, register map page, data transfers and
// family set-up are done. The caller guarantees that slot is below kMaxSlots, as nothing here
// checks it.
void CDeviceManager::BuildDevice(DWORD slot, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress)
{
    // With no matching chip class both the device pointer and the label of this slot stay empty.
    const CChipClass* chip = FindChipClass(familyCode, chipNumber);
    if (chip == nullptr)
        return; // the prototype family and combinations no chip answers to
    std::unique_ptr<CDevice> device = chip->construct(slot, familyCode, chipNumber, i2cAddress, chip->partName);
    device->SetLabel(AddressLabel(i2cAddress));
    // A generic I2C device is listed by part name alone, while the others get the address as well,
    // in the form "NAME (0xB8)".
    m_labels[slot] = familyCode == kFamilyGenericI2C ? device->GetPartName()
                                                      : device->GetPartName() + " " + device->GetLabel();
    // Until the move below, GetDevice(slot) still answers null, so a forwarder called for this
    // slot during these steps gives its fallback. Set-up has to work on the device reference it is
    // handed.
    device->CreateRegMapPage(this, slot);
    device->CreateDataXfers();
    RunFamilySetUp(*device);
    m_devices[slot] = std::move(device);
}

// Takes ownership of the device. One already in the slot is destroyed and replaced, and with a
// slot of kMaxSlots or more the passed device is destroyed on return. Neither the label nor
// m_rowCount is changed.
void CDeviceManager::PlaceDevice(DWORD slot, std::unique_ptr<CDevice> device)
{
    if (slot >= kMaxSlots)
        return;
    m_devices[slot] = std::move(device);
    // Raises the count just far enough to cover the slot and never lowers it. Placing into slot 5
    // with a count of 2 gives 6 and leaves slots 2 to 4 empty.
    m_deviceCount = std::max(m_deviceCount, slot + 1);
}

// ---------------------------------------------------------------- slots

CDevice* CDeviceManager::GetDevice(DWORD slot) const
{
    // Checked against the array size and not m_deviceCount, so any DWORD may be passed; a slot
    // beyond the devices simply reads as null.
    return slot < kMaxSlots ? m_devices[slot].get() : nullptr;
}

DWORD CDeviceManager::GetFamily(DWORD slot) const
{
    // Forward takes its result type from the fallback, hence DWORD{0}: a plain 0 would make it int
    // and pass the family code through a signed type.
    return Forward(slot, DWORD{0}, [](CDevice& d) { return d.GetFamily(); });
}

std::string CDeviceManager::GetFamilyName(DWORD slot) const
{
    return Forward(slot, std::string(), [](CDevice& d) { return d.GetFamilyName(); });
}

std::string CDeviceManager::GetRegName(DWORD slot, DWORD reg, DWORD bank) const
{
    // The device writes the name through a pointer; the lambda turns that into a return value so
    // that an empty slot can answer with an empty string.
    return Forward(slot, std::string(), [&](CDevice& d) {
        std::string name;
        d.GetRegName(&name, reg, bank);
        return name;
    });
}

DWORD CDeviceManager::GetIndRegAddr(DWORD slot, DWORD index) const
{
    return Forward(slot, DWORD{0}, [&](CDevice& d) { return d.GetIndRegAddr(index); });
}

IRegMapWindow* CDeviceManager::GetRegMapPage(DWORD slot) const
{
    // The cast gives the fallback the pointer type. A bare nullptr would make the result type
    // nullptr_t, to which the device's answer does not convert.
    return Forward(slot, static_cast<IRegMapWindow*>(nullptr), [](CDevice& d) { return d.GetRegMapPage(); });
}

// Finds the lowest slot holding a device of the family. On failure *slot is set to 0, which is
// also a valid slot number, so the caller must go by the return value.
bool CDeviceManager::FindFamily(DWORD familyCode, DWORD* slot) const
{
    for (DWORD i = 0; i < m_deviceCount; ++i) {
        if (const CDevice* device = GetDevice(i); device && device->GetFamily() == familyCode) {
            *slot = i;
            return true;
        }
    }
    *slot = 0;
    return false;
}

// The order of the list is a preference between families, not between slots: a kFamilyVidDec
// device in slot 3 is chosen over a kFamilyQMD8804 device in slot 0. With neither present the
// answer is -1.
int CDeviceManager::FindDecoderSlot() const
{
    for (DWORD family : {kFamilyVidDec, kFamilyQMD8804})
        if (DWORD slot = 0; FindFamily(family, &slot))
            return static_cast<int>(slot);
    return -1;
}

// Works like FindDecoderSlot, trying kFamilyVidEnc in all slots before kFamilyQMV9902 is
// considered.
int CDeviceManager::FindEncoderSlot() const
{
    for (DWORD family : {kFamilyVidEnc, kFamilyQMV9902})
        if (DWORD slot = 0; FindFamily(family, &slot))
            return static_cast<int>(slot);
    return -1;
}

CMySheet* CDeviceManager::GetPropSheet(DWORD slot, DWORD* familyCode, DWORD* chipNumber) const
{
    // Null for an empty slot. Both codes then become 0, and since dynamic_cast of a null pointer
    // gives null, the tests below all fail and the answer is nullptr.
    const CDevice* device = GetDevice(slot);
    *familyCode = device ? device->GetFamily() : 0;
    *chipNumber = device ? device->GetChipNumber() : 0;
    // Each family with a sheet answers for it; a device of another class
    // (an encoder module, a test device) has none.
    if (const auto* decoder = dynamic_cast<const CFamVidDec*>(device))
        return decoder->GetPropSheet();
    if (const auto* encoder = dynamic_cast<const CFamVidEnc*>(device))
        return encoder->GetPropSheet();
    if (const auto* dac = dynamic_cast<const CFamQMV9902*>(device))
        return dac->GetPropSheet();
    if (const auto* digitiser = dynamic_cast<const CFamQMA7720*>(device))
        return digitiser->GetPropSheet();
    if (const auto* qmd8804 = dynamic_cast<const CFamQMD8804*>(device))
        return qmd8804->GetPropSheet();
    if (const auto* prototype = dynamic_cast<const CFamPrototype*>(device))
        return prototype->GetPropSheet();
    return nullptr;
}

std::string CDeviceManager::GetPropSheetMissingText(DWORD slot) const
{
    // Only CFamVidDec devices supply such a text; for other devices and empty slots the cast gives
    // null and the text is empty.
    if (const auto* decoder = dynamic_cast<const CFamVidDec*>(GetDevice(slot)))
        return decoder->GetSheetMissingText();
    return {};
}

// Splits an address into a 256-byte page, returned, and the offset within it, stored in *low:
// 0x80012F gives 0x800100 and 0x2F. For other families and for empty slots both parts are 0, so
// the address itself is lost and the caller needs to keep it.
DWORD CDeviceManager::SplitIndirectAddress(DWORD slot, DWORD address, BYTE* low) const
{
    const DWORD family = GetFamily(slot);
    // GetFamily answers 0 for an empty slot, so the explicit slot check keeps the result from
    // depending on whether 0 is also a family code.
    if (IsSlotUsed(slot) && (family == kFamilyPrototype || family == kFamilyVidDec || family == kFamilyQMD8804)) {
        *low = static_cast<BYTE>(address & 0xFF);
        return address & ~DWORD{0xFF};
    }
    *low = 0;
    return 0;
}

void CDeviceManager::BuildRegMaps(DWORD slot)
{
    // Runs the four steps on the one device in this fixed order; note that the indirect standard
    // defaults are added before the indirect map is built.
    Forward(slot, [](CDevice& d) {
        d.BuildRegMap();
        d.AddStdDefaults();
        d.AddIndStdDefaults();
        d.BuildIndRegMap();
    });
}

DWORD CDeviceManager::GetChangedRegs(DWORD slot, DWORD* count, BYTE* values, BYTE* changed, DWORD bank,
                                     BYTE standard, BYTE flag, bool compareAll, bool* readFailed)
{
    // The compare mode is stored in the device before the comparison, since GetChangedRegs does
    // not take it as an argument. For an empty slot the answer is 0 and none of the output
    // parameters is written, so the caller has to initialise them.
    return Forward(slot, DWORD{0}, [&](CDevice& d) {
        d.SetCompareAll(compareAll);
        return d.GetChangedRegs(count, values, changed, bank, standard, flag, readFailed);
    });
}

void CDeviceManager::TestRegisters(DWORD slot, std::string* report, DWORD* passed)
{
    // Written out instead of using Forward because an empty slot must also clear the outputs: the
    // report becomes empty and the pass value 0.
    if (CDevice* device = GetDevice(slot)) {
        device->TestRegisters(report, passed);
        return;
    }
    report->clear();
    *passed = 0;
}

int CDeviceManager::GetRomVersion(DWORD slot) const
{
    // An empty slot answers -1, the same value that AdaptToRomVersions treats as a version not
    // known.
    return Forward(slot, -1, [](CDevice& d) { return d.GetRomVersion(); });
}

void CDeviceManager::ReadRomVersions()
{
    // Covers slots up to m_deviceCount, including those left without a device, which Forward
    // skips.
    for (DWORD slot = 0; slot < m_deviceCount; ++slot)
        Forward(slot, [](CDevice& d) { d.ReadRomVersion(); });
}

void CDeviceManager::AdaptToRomVersions()
{
    for (DWORD slot = 0; slot < m_deviceCount; ++slot)
        Forward(slot, [](CDevice& d) {
            // Uses the version the device already holds and reads nothing from the chip here, so
            // devices not yet read by ReadRomVersions are passed over if they still report -1.
            if (d.GetRomVersion() != -1)
                d.AdaptToRomVersion(d.GetRomVersion());
        });
}

// ---------------------------------------------------------------- polling

int CDeviceManager::PollingAllowed(bool set, DWORD slot, bool value)
{
    // The slot only decides whether the call has an effect. The flag belongs to the one poller, so
    // setting it through any used slot changes it for all. The result has a meaning only when set
    // is false: 1 for allowed, and 0 for not allowed or an empty slot.
    if (!IsSlotUsed(slot))
        return 0;
    if (set) {
        m_vbiFifoData->SetPollingAllowed(value);
        return 0;
    }
    return m_vbiFifoData->IsPollingAllowed() ? 1 : 0;
}

void CDeviceManager::SetStandardApplied(bool value)
{
    m_vbiFifoData->SetStandardApplied(value);
}

bool CDeviceManager::IsPollingRunning(DWORD familyCode) const
{
    DWORD slot = 0;
    // The family is only a condition for asking. The poller's state is not kept per family, so two
    // configured families get the same answer.
    return FindFamily(familyCode, &slot) && m_vbiFifoData->IsRunning();
}

bool CDeviceManager::EnablePolling(DWORD familyCode, bool on, bool reapplyOption)
{
    m_vbiFifoData->SetReapplyOption(reapplyOption);
    DWORD slot = 0;
    // The && skips Enable when no device of the family exists. A call with on false then leaves a
    // running poller running and returns false, although the option above has been stored.
    return FindFamily(familyCode, &slot) && m_vbiFifoData->Enable(on);
}

void CDeviceManager::ReadCurrentStandard()
{
    m_vbiFifoData->ReadCurrentStandard();
}

// The slot list is all or nothing: with slots 0 and 3 listed and 3 empty, slot 0 is not polled
// either. A count of 0 passes the check and reaches the job with an empty list.
void CDeviceManager::RunPollJobs(DWORD job, const DWORD* slotList, DWORD count)
{
    for (DWORD i = 0; i < count; ++i)
        if (!IsSlotUsed(slotList[i]))
            return;
    // Without a VBI FIFO reader (no decoder configured) nothing is polled.
    if (m_vbiFifoData == nullptr)
        return;
    // The dialog holds the on/off state for each job, so without a dialog no job runs. Job numbers
    // other than 1 and 2 fall through and do nothing.
    CRealTimePollingDlg* dialog = m_vbiFifoData->Dialog();
    if (dialog == nullptr)
        return;
    if (job == 1 && dialog->IsPollingEnabled(1))
        m_vbiFifoData->PollVideoStandard(slotList, count);
    else if (job == 2 && dialog->IsPollingEnabled(2))
        m_vbiFifoData->PollLineCount(slotList, count);
}

void CDeviceManager::StopPollWorker()
{
    m_vbiFifoData->StopWorker();
}

// ---------------------------------------------------------------- link tests

int CDeviceManager::RunSystemI2CTest(int showMode, bool run)
{
    return m_evmCheck->RunSystemTest(showMode, run);
}

void CDeviceManager::RunContI2CTest(DWORD slot)
{
    // The slot goes in before the message is sent, so the dialog already has its device if the
    // view opens the window during the call. With no view callback the slot is still stored.
    m_contI2CTestDlg->SetDeviceSlot(static_cast<int>(slot));
    SendToView(WM_USER_START_CONT_I2C_TEST);
}

// ---------------------------------------------------------------- view

void CDeviceManager::SendToView(int message) const
{
    // Calling an empty std::function throws std::bad_function_call, so messages sent before a
    // callback is set are dropped here.
    if (m_sendToView)
        m_sendToView(message);
}

void CDeviceManager::StartVbiCapture()
{
    SendToView(WM_USER_START_CAPTURE_LIVE_VBI_DATA);
}

// ---------------------------------------------------------------- forwarders

void CDeviceManager::SetModeSelect(DWORD slot, DWORD mode)
{
    Forward(slot, [&](CDevice& d) { d.SetModeSelect(mode); });
}

DWORD CDeviceManager::GetModeSelect(DWORD slot)
{
    return Forward(slot, DWORD{0}, [](CDevice& d) { return d.GetModeSelect(); });
}

int CDeviceManager::GetPageDefault1(DWORD slot)
{
    // -1 marks an empty slot, as it does in GetPageDefault2.
    return Forward(slot, -1, [](CDevice& d) { return d.GetPageDefault1(); });
}

int CDeviceManager::GetPageDefault2(DWORD slot)
{
    return Forward(slot, -1, [](CDevice& d) { return d.GetPageDefault2(); });
}

bool CDeviceManager::SetVbiOption(DWORD slot, DWORD value)
{
    return Forward(slot, false, [&](CDevice& d) { return d.SetVbiOption(value); });
}

bool CDeviceManager::SetVbiSliceLevel(DWORD slot, DWORD level)
{
    return Forward(slot, false, [&](CDevice& d) { return d.SetVbiSliceLevel(level); });
}

bool CDeviceManager::SetVbiOffset(DWORD slot, DWORD offset)
{
    return Forward(slot, false, [&](CDevice& d) { return d.SetVbiOffset(offset); });
}

void CDeviceManager::InitPropPage(DWORD slot, DWORD pageIndex)
{
    Forward(slot, [&](CDevice& d) { d.InitPropPage(pageIndex); });
}

void CDeviceManager::UpdateRegsFromPage(DWORD slot)
{
    // The device is handed its own transfer object, so the caller does not choose which one is
    // used; UpdatePageFromRegs does the same in the other direction.
    Forward(slot, [](CDevice& d) { d.UpdateRegsFromPage(d.GetDataXfer()); });
}

void CDeviceManager::UpdatePageFromRegs(DWORD slot)
{
    Forward(slot, [](CDevice& d) { d.UpdatePageFromRegs(d.GetDataXfer()); });
}

void CDeviceManager::RefreshRegMap(DWORD slot)
{
    Forward(slot, [](CDevice& d) { d.RefreshRegMap(); });
}

void CDeviceManager::SpareVirtual12(DWORD slot)
{
    Forward(slot, [](CDevice& d) { d.SpareVirtual12(); });
}

bool CDeviceManager::GetMultiByteXfer(DWORD slot)
{
    return Forward(slot, false, [](CDevice& d) { return d.GetMultiByteXfer(); });
}

void CDeviceManager::ToggleMultiByteXfer(DWORD slot)
{
    Forward(slot, [](CDevice& d) { d.ToggleMultiByteXfer(); });
}

std::string CDeviceManager::GetRegMapTitle(DWORD slot)
{
    return Forward(slot, std::string(), [](CDevice& d) { return d.GetRegMapTitle(); });
}

bool CDeviceManager::GetDefaultPolling(DWORD slot)
{
    return Forward(slot, false, [](CDevice& d) { return d.GetDefaultPolling(); });
}

bool CDeviceManager::HasWideIndirect(DWORD slot)
{
    return Forward(slot, false, [](CDevice& d) { return d.HasWideIndirect(); });
}

DWORD CDeviceManager::GetFirmwareLevel(DWORD slot)
{
    return Forward(slot, DWORD{0}, [](CDevice& d) { return d.GetFirmwareLevel(); });
}

void CDeviceManager::ResetDevice(DWORD slot, WORD milliseconds)
{
    Forward(slot, [&](CDevice& d) { d.ResetDevice(milliseconds); });
}

void CDeviceManager::SetDeviceFlag(DWORD slot, DWORD flag)
{
    Forward(slot, [&](CDevice& d) { d.SetDeviceFlag(flag); });
}

bool CDeviceManager::WriteIndirect(DWORD slot, BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress,
                                   DWORD internalAddress, bool pausePoller, DWORD extra)
{
    // An empty slot counts as a failed access, so callers that test the result treat it like a
    // refusal.
    return Forward(slot, false, [&](CDevice& d) {
        return d.WriteIndirect(offset, count, data, i2cAddress, internalAddress, pausePoller, extra);
    });
}

bool CDeviceManager::ReadIndirect(DWORD slot, BYTE offset, WORD count, BYTE* data, BYTE i2cAddress,
                                  DWORD internalAddress, bool pausePoller, DWORD extra)
{
    // With an empty slot the result is false and data is left as it was, so the buffer may be used
    // only after a true result.
    return Forward(slot, false, [&](CDevice& d) {
        return d.ReadIndirect(offset, count, data, i2cAddress, internalAddress, pausePoller, extra);
    });
}

void CDeviceManager::LoadIndRegAddrs(DWORD slot)
{
    Forward(slot, [](CDevice& d) { d.LoadIndRegAddrs(); });
}

int CDeviceManager::ReadRomVersion(DWORD slot)
{
    // The fallback is 0 here but -1 in GetRomVersion, so a test for -1 does not detect an empty
    // slot on this call.
    return Forward(slot, 0, [](CDevice& d) { return d.ReadRomVersion(); });
}

DWORD CDeviceManager::GetVbiServiceType(DWORD slot, DWORD headerByte)
{
    return Forward(slot, DWORD{0}, [&](CDevice& d) { return d.GetVbiServiceType(headerByte); });
}

DWORD CDeviceManager::GetVbiFifoSize(DWORD slot)
{
    return Forward(slot, DWORD{0}, [](CDevice& d) { return d.GetVbiFifoSize(); });
}

void CDeviceManager::EnableVbiFifo(DWORD slot, bool on)
{
    Forward(slot, [&](CDevice& d) { d.EnableVbiFifo(on); });
}

bool CDeviceManager::ClearInterrupts(DWORD slot)
{
    return Forward(slot, false, [](CDevice& d) { return d.ClearInterrupts(); });
}

bool CDeviceManager::ResetVbiFifo(DWORD slot)
{
    // The reader drops a header waiting for its payload when the chip takes
    // the reset (it hears every acknowledged write); a refused reset leaves
    // the record in the FIFO and the header waiting.
    return Forward(slot, false, [](CDevice& d) { return d.ResetVbiFifo(); });
}

bool CDeviceManager::GetFifoOverflow(DWORD slot, bool* overflow)
{
    *overflow = false;
    // The output was cleared first, so it is defined even when no device is there to write it.
    // False in *overflow means "no overflow" only if the call returned true.
    return Forward(slot, false, [&](CDevice& d) { return d.GetFifoOverflow(overflow); });
}

bool CDeviceManager::GetVbiFifoCount(DWORD slot, DWORD* count)
{
    *count = 0;
    return Forward(slot, false, [&](CDevice& d) { return d.GetVbiFifoCount(count); });
}

int CDeviceManager::ReadVbiFifo(DWORD slot, BYTE* buffer, DWORD count)
{
    // 0 is the answer for an empty slot, and the buffer is then untouched.
    return Forward(slot, 0, [&](CDevice& d) { return d.ReadVbiFifo(buffer, count); });
}

DWORD CDeviceManager::GetServiceDataSize(DWORD slot, DWORD serviceCode)
{
    return Forward(slot, DWORD{0}, [&](CDevice& d) { return d.GetServiceDataSize(serviceCode); });
}

bool CDeviceManager::GetDetectedStandard(DWORD slot, BYTE* result3, DWORD value)
{
    // The three result bytes are cleared for used and empty slots alike, before the device is
    // asked. The caller must provide room for at least three bytes.
    std::memset(result3, 0, 3);
    return Forward(slot, false, [&](CDevice& d) { return d.GetDetectedStandard(result3, value); });
}

bool CDeviceManager::GetLockStatus(DWORD slot, DWORD value, BYTE* result3, DWORD value2)
{
    // Unlike GetDetectedStandard, this clears the three bytes only for an empty slot. In a used
    // slot the buffer reaches the device with the caller's contents, so a failed call is not
    // certain to leave zeros.
    if (!IsSlotUsed(slot))
        std::memset(result3, 0, 3);
    return Forward(slot, false, [&](CDevice& d) { return d.GetLockStatus(value, result3, value2); });
}

bool CDeviceManager::ReadLineCount(DWORD slot, WORD* count, DWORD value)
{
    // The count is zeroed only for an empty slot; otherwise the device receives the caller's value
    // unchanged.
    if (!IsSlotUsed(slot))
        *count = 0;
    return Forward(slot, false, [&](CDevice& d) { return d.ReadLineCount(count, value); });
}

bool CDeviceManager::WriteLineCount(DWORD slot, WORD count, DWORD value)
{
    return Forward(slot, false, [&](CDevice& d) { return d.WriteLineCount(count, value); });
}

void CDeviceManager::PulseControlBit(DWORD slot, DWORD value)
{
    Forward(slot, [&](CDevice& d) { d.PulseControlBit(value); });
}

void CDeviceManager::SetOutputFormat(DWORD slot, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e)
{
    // The device parameter has its full name because d is already one of the format arguments and
    // must stay visible inside the lambda.
    Forward(slot, [&](CDevice& device) { device.SetOutputFormat(a, b, c, d, e); });
}

void CDeviceManager::SetOutputFormatEx(DWORD slot, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g)
{
    Forward(slot, [&](CDevice& device) { device.SetOutputFormatEx(a, b, c, d, e, f, g); });
}

bool CDeviceManager::DecodeStandardStatus(DWORD slot, BYTE statusCode, BYTE* result3)
{
    // As in GetLockStatus, the clearing applies to an empty slot alone.
    if (!IsSlotUsed(slot))
        std::memset(result3, 0, 3);
    return Forward(slot, false, [&](CDevice& d) { return d.DecodeStandardStatus(statusCode, result3); });
}

std::string CDeviceManager::SpinToEdit(DWORD slot, DWORD controlId, int value)
{
    return Forward(slot, std::string(), [&](CDevice& d) { return d.SpinToEdit(controlId, value); });
}

int CDeviceManager::EditToSpin(DWORD slot, DWORD controlId, const std::string& text)
{
    // An empty slot gives 0, which cannot be told from a text that converts to 0.
    return Forward(slot, 0, [&](CDevice& d) { return d.EditToSpin(controlId, text); });
}

int CDeviceManager::IndexToStdCode(DWORD slot, DWORD listIndex)
{
    // -1 marks an empty slot here and in StdCodeToIndex, because 0 could be taken for a usable
    // code or list index.
    return Forward(slot, -1, [&](CDevice& d) { return d.IndexToStdCode(listIndex); });
}

int CDeviceManager::StdCodeToIndex(DWORD slot)
{
    return Forward(slot, -1, [](CDevice& d) { return d.StdCodeToIndex(d.GetDataXfer()); });
}

void CDeviceManager::ReadVersionFields(DWORD slot, DWORD* a, DWORD* b, DWORD* c)
{
    Forward(slot, [&](CDevice& d) {
        // Without a device or without a transfer object nothing is read and a, b and c keep their
        // values, so the caller should set them beforehand.
        if (CDataXfer* transfer = d.GetDataXfer())
            d.ReadVersionFields(transfer, a, b, c);
    });
}

void CDeviceManager::AckInterrupt(DWORD slot)
{
    Forward(slot, [](CDevice& d) { static_cast<void>(d.AckInterrupt()); }); // a refusal has been told
}

void CDeviceManager::EnableInterrupt(DWORD slot, bool on)
{
    // A refused mask has been told.
    Forward(slot, [&](CDevice& d) { static_cast<void>(d.EnableInterrupt(on)); });
}

void CDeviceManager::LoadCRam(CFileBuf* file, DWORD slot)
{
    Forward(slot, [&](CDevice& d) { d.LoadCRam(file); });
}

bool CDeviceManager::DumpCRam(CFileBuf* file, DWORD slot)
{
    return Forward(slot, false, [&](CDevice& d) { return d.DumpCRam(file); });
}

CRegDB* CDeviceManager::GetRegDB2(DWORD slot)
{
    return Forward(slot, static_cast<CRegDB*>(nullptr), [](CDevice& d) { return d.GetRegDB2(); });
}

void CDeviceManager::SetIndirectUnlock(DWORD slot, bool on)
{
    Forward(slot, [&](CDevice& d) {
        // For chip number 4 the request is dropped without notice, and no result tells the caller
        // so.
        if (d.GetChipNumber() != 4)
            d.SetIndirectUnlock(on);
    });
}

bool CDeviceManager::PollIntBit01(DWORD slot, DWORD value, DWORD* result)
{
    *result = 0;
    // The device answers 0 for success, and the comparison turns that into true. The return value
    // says that the read worked; the bit itself is in *result, which stays 0 for an empty slot.
    // The two arguments change places on the way to the device. PollIntBit40 and PollIntBit10
    // follow the same pattern.
    return Forward(slot, false, [&](CDevice& d) { return d.PollIntBit01(result, value) == 0; });
}

bool CDeviceManager::PollIntBit40(DWORD slot, DWORD value, DWORD* result)
{
    *result = 0;
    return Forward(slot, false, [&](CDevice& d) { return d.PollIntBit40(result, value) == 0; });
}

bool CDeviceManager::PollIntBit10(DWORD slot, DWORD value, DWORD* result)
{
    *result = 0;
    return Forward(slot, false, [&](CDevice& d) { return d.PollIntBit10(result, value) == 0; });
}

bool CDeviceManager::ClearIntBit01(DWORD slot, DWORD value)
{
    // Uses the same convention as the Poll calls: a device result of 0 becomes true, any other
    // value false, and an empty slot also gives false.
    return Forward(slot, false, [&](CDevice& d) { return d.ClearIntBit01(value) == 0; });
}

bool CDeviceManager::ClearIntBit40(DWORD slot, DWORD value)
{
    return Forward(slot, false, [&](CDevice& d) { return d.ClearIntBit40(value) == 0; });
}

bool CDeviceManager::ClearIntBit10(DWORD slot, DWORD value)
{
    return Forward(slot, false, [&](CDevice& d) { return d.ClearIntBit10(value) == 0; });
}

int CDeviceManager::WriteLineIntReg(DWORD slot, DWORD a, DWORD b, DWORD c, DWORD d)
{
    return Forward(slot, 0, [&](CDevice& device) { return device.WriteLineIntReg(a, b, c, d); });
}

int CDeviceManager::CheckSiliconRev(DWORD slot)
{
    return Forward(slot, 0, [](CDevice& d) { return d.CheckSiliconRev(); });
}

int CDeviceManager::ReadIndirectHandshake(DWORD slot, DWORD size, BYTE* buffer, DWORD startAddress)
{
    // An empty slot returns 0 and leaves the buffer unwritten.
    return Forward(slot, 0, [&](CDevice& d) { return d.ReadIndirectHandshake(size, buffer, startAddress); });
}

bool CDeviceManager::IndirectHandshake(DWORD slot)
{
    return Forward(slot, false, [](CDevice& d) { return d.IndirectHandshake(); });
}

bool CDeviceManager::IsIndirectBusy(DWORD slot)
{
    // An empty slot reads as not busy, so a loop waiting for the busy state to end does not hang
    // on it. A false answer alone does not show that a device is present.
    return Forward(slot, false, [](CDevice& d) { return d.IsIndirectBusy(); });
}

BYTE CDeviceManager::GetIndirectStatus(DWORD slot)
{
    // The fallback is the device class's own constant for a status that was not read, so callers
    // can handle an empty slot and an unread status with one comparison.
    return Forward(slot, CDevice::kIndirectStatusUnread, [](CDevice& d) { return d.GetIndirectStatus(); });
}
