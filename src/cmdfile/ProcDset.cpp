#include "cmdfile/ProcDset.h"

#include "cmdfile/CmdFile.h"
#include "cmdfile/DataHdr.h"
#include "cmdfile/KeyWords.h"
#include "cmdfile/OpenFileInTextEditor.h"
#include "cmdfile/Rec.h"
#include "cmdfile/RecReset.h"
#include "cmdfile/RecSelect.h"
#include "cmdfile/RecTest.h"
#include "cmdfile/RecWait.h"
#include "cmdfile/RecWrInd.h"
#include "cmdfile/RecWrMem.h"
#include "cmdfile/RecWrReg.h"
#include "common/ByteOrder.h"
#include "common/LongTask.h"
#include "common/MessageDlg.h"
#include "common/Util.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "shell/LumbraView.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiFifoData.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The channel-select words of the four-channel decoder as they were before
// a run, put back when the run ends, by any road.
class CChannelSelectGuard {
public:
    CChannelSelectGuard() : m_bus(Ctx().Bus())
    {
        if (m_bus) {
            m_read = m_bus->GetReadChannelMask();
            m_write = m_bus->GetWriteChannelMask();
        }
    }
    ~CChannelSelectGuard()
    {
        if (m_bus) {
            m_bus->SetReadChannelMask(m_read);
            m_bus->SetWriteChannelMask(m_write);
        }
    }
    CChannelSelectGuard(const CChannelSelectGuard&) = delete;
    CChannelSelectGuard& operator=(const CChannelSelectGuard&) = delete;

private:
    CI2CBus* m_bus;
    DWORD m_read = 0;
    DWORD m_write = 0;
};

// Whether a device the real-time polling reads or writes failed in the run:
// polling started after it would only meet the same failure again.
bool PolledDeviceFailed(const CDeviceManager& manager, const CI2CReportRun& reports)
{
    for (DWORD family : {kFamilyVidDec, kFamilyQMD8804, kFamilyVidEnc, kFamilyQMV9902}) {
        DWORD slot = 0;
        const CDevice* device = manager.FindFamily(family, &slot) ? manager.GetDevice(slot) : nullptr;
        if (device != nullptr && reports.FailuresOf(device->GetI2CAddress()) > 0)
            return true;
    }
    return false;
}

// The failures a run counted after each device's first, named once at its
// end.
std::string LaterFailuresText(const std::vector<std::pair<BYTE, unsigned>>& later)
{
    std::string text = "The dataset ran on after the I2C failure reported; more transfers failed:";
    for (std::size_t i = 0; i < later.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%s Dev=0x%2.2X %u more", i == 0 ? "" : ",", later[i].first,
                      later[i].second);
        text += line;
    }
    return text + ".";
}

} // namespace

CProcDset::CProcDset(const std::string& cmdFilePath, CDeviceManager* manager) : m_path(cmdFilePath), m_manager(manager)
{
    if (m_manager == nullptr)
        if (CLumbraView* view = CLumbraView::Get())
            m_manager = view->GetDeviceManager();
}

CFileBuf& CProcDset::ReportFile()
{
    static CFileBuf report(kReportBufferSize);
    return report;
}

int CProcDset::ProcessReport(BYTE* first, DWORD size, DWORD recordCount, bool pausePoller)
{
    const std::string name = CUtil::ReplaceExtension(m_path, "TXT");
    const std::string failure = OpenReport(name);
    m_reportOpen = failure.empty();
    if (!m_reportOpen) {
        // TEST records exist for their rows: without the report they are
        // not run, nor is anything else of their dataset. A dataset of
        // other records needs no report and is sent.
        if (HasTestRecord(first, size, recordCount)) {
            Ctx().Ui().MessageBox(failure +
                                  "\nThe dataset holds TEST records, whose results go to that file: nothing was "
                                  "programmed.");
            return 1;
        }
        const int result = Run(first, first, size, recordCount, pausePoller, Mode::Report);
        Ctx().Ui().MessageBox(failure + "\nThe dataset was programmed; only its report file could not be written.");
        return result;
    }
    int result = 0;
    try {
        result = Run(first, first, size, recordCount, pausePoller, Mode::Report);
    } catch (...) {
        // Abort, or the program ending: the report keeps what was written.
        CloseReport();
        m_reportOpen = false;
        throw;
    }
    CloseReport();
    m_reportOpen = false;
    if (m_testRan != 0)
        OpenFileInTextEditor(name);
    return result;
}

std::string CProcDset::OpenReport(const std::string& name)
{
    CFileBuf& report = ReportFile();
    if (!report.Open(name, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport))
        return "Failed to open file \"" + name + "\" for writing: " + report.GetErrorText() + ".";
    try {
        report.WriteLine("\t   I2C  DEFAULT TEST", -1);
        report.WriteLine("", -1);
        report.WriteLine("Test ID\t\t STATUS  VALUE", -1);
    } catch (const CFileException& e) {
        report.Abandon();
        return e.what();
    }
    return {};
}

bool CProcDset::HasTestRecord(const BYTE* first, DWORD size, DWORD recordCount)
{
    DWORD offset = 0;
    for (DWORD i = 0; i < recordCount && size - offset >= CRec::kHeaderSize; ++i) {
        const BYTE* record = first + offset;
        if ((record[6] & CRec::kTypeMask) == kRecTest)
            return true;
        const DWORD length = GetLe32(record);
        if (length < CRec::kHeaderSize || length > size - offset)
            return false; // the run refuses the damaged record before anything after it
        offset += length;
    }
    return false;
}

void CProcDset::CloseReport()
{
    try {
        ReportFile().Close();
    } catch (const CFileException& e) {
        ReportMessage(e.what());
    }
}

int CProcDset::Process(const CDataHdr& header, const BYTE* first, bool pausePoller)
{
    const DWORD size = header.GetDatasetSize() > CDataHdr::kHeaderSize
                           ? header.GetDatasetSize() - CDataHdr::kHeaderSize
                           : 0;
    return Run(first, nullptr, size, header.GetRecordCount(), pausePoller, Mode::Stored);
}

int CProcDset::Run(const BYTE* first, BYTE* writable, DWORD size, DWORD recordCount, bool pausePoller, Mode mode)
{
    m_pollingSwitched = 0;
    m_testRan = 0;
    m_selectRan = 0;
    int result = 0;
    // A run from a command file is one action of the user's: each device
    // that fails is reported once, the failures after that are named at the
    // end, and a clock held past its time-out or a busy bus ends the run.
    std::optional<CI2CReportRun> reports;
    if (mode == Mode::Report)
        reports.emplace(CI2CReportRun::Merge::Device);
    {
        CChannelSelectGuard channels;
        DWORD offset = 0;
        for (DWORD i = 0; i < recordCount; ++i) {
            const BYTE* record = first + offset;
            if (RunRecord(record, writable != nullptr ? writable + offset : nullptr, size - offset,
                          static_cast<WORD>(i), pausePoller, mode) != 0) {
                result = -1;
                break;
            }
            offset += GetLe32(record);
            // Within System Initialization's run, the user's stop ends it
            // after the record that was running; a held bus ends it too.
            const bool stopped = !LongTask::StepDone(static_cast<int>(i) + 1);
            if (stopped || (reports && reports->BusHeld()))
                break;
        }
    }
    bool holdPolling = false;
    std::vector<std::pair<BYTE, unsigned>> later;
    if (reports) {
        holdPolling = reports->BusHeld() || (m_manager != nullptr && PolledDeviceFailed(*m_manager, *reports));
        later = reports->AbsorbedByDevice();
        reports.reset();
    }
    AfterRun(holdPolling);
    if (!later.empty())
        ReportMessage(LaterFailuresText(later));
    return result;
}

int CProcDset::RunRecord(const BYTE* record, BYTE* writable, DWORD available, WORD index, bool pausePoller,
                         Mode mode)
{
    const DWORD length = available >= CRec::kHeaderSize ? GetLe32(record) : 0;
    if (length < CRec::kHeaderSize || length > available) {
        ReportMessage("CProcDset::Process()->Record " + std::to_string(index) +
                      " is damaged: its length does not fit the dataset.");
        return -1;
    }
    const bool isAddress = (record[6] & CRec::kAddressFlag) != 0;
    const bool typeFlag = (record[6] & CRec::kTypeFlag) != 0;
    const BYTE type = record[6] & CRec::kTypeMask;
    const WORD count = length >= 10 ? GetLe16(record + 8) : 0;
    switch (type) {
    case kRecWrReg: {
        if (length < CRecWrReg::kFixedSize + count)
            break;
        CRecWrReg rec(record, index, isAddress, typeFlag);
        return rec.Execute(&m_pollingSwitched, pausePoller);
    }
    case kRecWrInd: {
        if (length < CRecWrInd::kFixedSize + count)
            break;
        CRecWrInd rec(record, index, isAddress);
        return rec.Execute(m_manager, pausePoller);
    }
    case kRecWrMem: {
        if (length < CRecWrMem::kFixedSize || length - CRecWrMem::kFixedSize < GetLe32(record + 9))
            break;
        CRecWrMem rec(record, index, isAddress);
        return rec.Execute(&m_pollingSwitched, m_manager, m_cmdFile);
    }
    case kRecWait: {
        if (length < CRecWait::kSize)
            break;
        CRecWait rec(record, index);
        return rec.Execute();
    }
    case kRecReset: {
        if (length < CRecReset::kSize)
            break;
        CRecReset rec(record, index, isAddress);
        return rec.Execute(m_manager);
    }
    case kRecSelect: {
        if (length < CRecSelect::kSize)
            break;
        CRecSelect rec(record, index);
        return rec.Execute(&m_selectRan);
    }
    case kRecTest: {
        if (length < CRecTest::kFixedSize + CRecTest::kPayloadSize)
            break;
        // A stored dataset's bytes are not written: its test runs on a copy.
        std::vector<BYTE> copy;
        if (writable == nullptr)
            copy.assign(record, record + length);
        CRecTest rec(writable != nullptr ? writable : copy.data(), index, isAddress);
        return rec.Execute(&m_testRan, m_manager, mode == Mode::Report && m_reportOpen ? &ReportFile() : nullptr);
    }
    default:
        if (mode == Mode::Stored) {
            ReportMessage("CProcDset::Process()->Unrecognized record type: " + std::to_string(type));
            return -1;
        }
        if (CCmdFile::PromptUser("Unrecognized record type code in memory:\n" + std::to_string(type),
                                 CCmdFile::kButtonsAbortExit) == kPromptAbort)
            throw CUserException();
        return -1;
    }
    ReportMessage("CProcDset::Process()->Record " + std::to_string(index) +
                  " is damaged: its data does not fit its length.");
    return -1;
}

void CProcDset::AfterRun(bool holdPolling)
{
    CLumbraView* view = CLumbraView::Get();
    if (view == nullptr || m_manager == nullptr)
        return;
    // A built-in dataset run by the polling worker itself leaves polling
    // alone: it cannot switch the worker that runs it.
    CVbiFifoData* poller = m_manager->GetVbiFifoData();
    if (poller != nullptr && poller->IsOnWorkerThread())
        return;
    const bool running = m_manager->IsPollingRunning(kFamilyVidDec);
    if (m_pollingSwitched != 0)
        view->SetPollingModeFlag(1);
    // Polling that would meet the run's failure again is held, as after a
    // failure of its own, until the user starts it again.
    if (holdPolling && (m_pollingSwitched != 0 || running)) {
        if (poller != nullptr)
            poller->Hold();
        return;
    }
    bool on = false;
    if (m_pollingSwitched != 0)
        on = view->SetRealTimePolling(2);
    const bool rearm = m_pollingSwitched != 0 ? on : running;
    if (rearm && view->GetPollingDlg() != nullptr && view->GetPollingDlg()->IsPollingEnabled(1))
        m_manager->SetStandardApplied(false);
}
