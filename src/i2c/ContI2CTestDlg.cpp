/*
 * Tests a device's registers by writing a pattern and reading it back, one pass for each call of
 * RunTestStep, and lists the failures in a window. Go fills the tables through StartRun and then
 * wakes the idle loop; Stop raises a flag, and SetRunning(false) ends the run and frees the
 * tables. Within a pass the per-register vectors share one index, which the transfer's recorder
 * finds from the sub-address through m_indexBySub. ErrorText turns a register's two results into
 * words, and AddRow lists them and decides whether the run goes on.
 */
#include "i2c/ContI2CTestDlg.h"

#include "common/FileBuf.h"

#include "device/DataXfer.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "res/I2CIds.h"
#include "res/ViewMessages.h"
#include "shell/MainFrame.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kNotUnderTest = -1;
// Positive, so that it differs both from 0, a success, and from the negative I2C codes.
constexpr int kSkipped = 1; // a register a failed block never reached

struct Column {
    const char* heading;
    int width;
};
constexpr Column kColumns[] = {
    {"Pass", 45}, {"Index", 45}, {"Addr", 45}, {"Write", 45}, {"Read", 45}, {"Error Type", 200}, {"Time Stamp", 140},
};
// Follows the order of kColumns and of the texts in AddRow; a new column must be put in all three
// at the same place.
enum ColumnIndex { kPassColumn, kIndexColumn, kAddrColumn, kWriteColumn, kReadColumn, kErrorColumn, kTimeColumn };

std::string Format(const char* format, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "%m/%d/%Y  %I:%M:%S %p" of the local time now.
std::string TimeStampNow()
{
    return CFileBuf::FormatTime(std::time(nullptr));
}

std::string ErrorTextOf(int code, bool shortForm)
{
    std::string text;
    CI2CBus::GetErrorText(text, 0, 0, code, shortForm);
    return text;
}

} // namespace

CContI2CTestDlg::CContI2CTestDlg(CDeviceManager* manager) : CDialog(IDD_CONT_I2C_TEST, nullptr), m_manager(manager)
{
    // The member's own initialiser leaves zeros, and 0 is a valid register index, so the table
    // must be filled before it can say "not under test".
    m_indexBySub.fill(kNotUnderTest);
}

CContI2CTestDlg::~CContI2CTestDlg()
{
    Destroy();
}

bool CContI2CTestDlg::Create()
{
    CDialog::Create();
    if (!Window())
        return false;
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromStdString(GetWindowText()), Window(), m_windowId);
    Window()->show();
    return true;
}

void CContI2CTestDlg::Destroy()
{
    // Makes a second call harmless to the window list, as when the destructor runs after an
    // explicit Destroy.
    if (!IsCreated())
        return;
    if (CMainFrame* frame = CMainFrame::Get())
        frame->RemoveWindow(m_windowId);
    m_windowId = -1;
    DestroyWindow();
}

void CContI2CTestDlg::SetDeviceSlot(int slot)
{
    if (!IsCreated())
        m_deviceSlot = slot;
}

bool CContI2CTestDlg::OnInitDialog()
{
    OnClicked(IDC_CONT_I2C_GO, [this] { OnGo(); });
    OnClicked(IDC_CONT_I2C_STOP, [this] { OnStop(); });
    OnClicked(IDC_CONT_I2C_CLOSE, [this] { OnClose(); });
    for (int i = 0; const Column& column : kColumns)
        InsertColumn(IDC_CONT_I2C_LIST, i++, column.heading, column.width);
    // A slot outside the label list gives a title without a device name.
    const auto& labels = m_manager->GetDeviceLabels();
    const std::string label =
        m_deviceSlot >= 0 && static_cast<std::size_t>(m_deviceSlot) < labels.size() ? labels[m_deviceSlot] : "";
    SetWindowText("Continuous I2C Test: " + label);
    m_bytesRebounded = 0;
    m_errorsReported = 0;
    ShowCounters();
    // Leaves the construction state, in which OnGo and OnClose would do nothing.
    SetState(kStateStopped);
    return CDialog::OnInitDialog();
}

void CContI2CTestDlg::SetState(int state)
{
    m_state = state;
    if (state == kStateClosing || !IsCreated())
        return; // the buttons stay as they are
    const bool running = state == kStateRunning;
    EnableDlgItem(IDC_CONT_I2C_GO, !running);
    EnableDlgItem(IDC_CONT_I2C_STOP, running);
    EnableDlgItem(IDC_CONT_I2C_CLOSE, !running);
}

void CContI2CTestDlg::ShowCounters()
{
    if (!IsCreated())
        return;
    SetDlgItemText(IDC_CONT_I2C_BYTES, Format("%ld", m_bytesRebounded));
    SetDlgItemText(IDC_CONT_I2C_ERRORS, Format("%ld", m_errorsReported));
}

void CContI2CTestDlg::OnGo()
{
    if (m_state != kStateStopped)
        return;
    // The tables must be ready before SetRunning wakes the idle loop, whose steps use them.
    StartRun();
    SetRunning(true);
}

void CContI2CTestDlg::OnStop()
{
    // A pass under way is not cut short: the flag is there for the caller to read through
    // IsStopRequested.
    if (m_state == kStateRunning)
        m_stopRequested = true;
}

void CContI2CTestDlg::OnClose()
{
    if (m_state != kStateStopped)
        return;
    // Set before the message goes out, so a second Close finds the state changed and sends
    // nothing.
    SetState(kStateClosing);
    m_manager->SendToView(WM_USER_END_CONT_I2C_TEST);
}

void CContI2CTestDlg::SetRunning(bool running)
{
    m_running = running;
    if (running) {
        SetState(kStateRunning);
        if (m_wakeIdle)
            m_wakeIdle();
        return;
    }
    SetState(kStateStopped);
    // With no device and a count of 0, a late RunTestStep or RecordRegisterValue finds nothing to
    // work on.
    m_device = nullptr;
    m_count = 0;
    m_indexBySub.fill(kNotUnderTest);
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    for (auto* table : {&m_writeResults, &m_readResults})
        std::vector<int>().swap(*table);
    std::vector<DWORD>().swap(m_subAddrs);
    std::vector<BYTE>().swap(m_written);
    std::vector<BYTE>().swap(m_readBack);
    std::vector<std::string>().swap(m_errorTexts);
}

// A slot without a device has no register to test: its passes move nothing.
void CContI2CTestDlg::StartRun()
{
    if (IsCreated())
        ResetContent(IDC_CONT_I2C_LIST);
    m_device = m_manager->GetDevice(static_cast<DWORD>(m_deviceSlot));
    m_count = m_device ? m_device->CountXferRegs(0, CHWRegs::kRunsAll, 1) : 0;
    m_writeResults.assign(m_count, 0);
    m_readResults.assign(m_count, 0);
    m_subAddrs.assign(m_count, 0);
    m_written.assign(m_count, 0);
    m_readBack.assign(m_count, 0);
    m_errorTexts.assign(m_count, {});
    // The call gets a bare pointer and no size, so m_subAddrs must already have the length counted
    // above.
    if (m_device)
        m_device->ListXferRegs(0, 1, m_subAddrs.data());
    m_indexBySub.fill(kNotUnderTest);
    // Inverts m_subAddrs: if position 5 holds sub-address 0x3A, entry 0x3A becomes 5. The low byte
    // alone counts, and of two equal ones the later position wins.
    for (DWORD i = 0; i < m_count; ++i)
        m_indexBySub[m_subAddrs[i] & 0xFF] = static_cast<int>(i);

    m_stopRequested = false;
    m_errorsReported = 0;
    m_bytesRebounded = 0;
    m_pass = 1;
    m_lastWriteFailed = false;
    m_lastReadFailed = false;
    m_patternStart = 0;
    m_reportShown = false;
    ShowCounters();
}

void CContI2CTestDlg::RecordRegisterValue(BYTE sub, bool isRead, const DWORD* code)
{
    // Results for registers outside the test, and calls without a code, are dropped, so the
    // vectors are not indexed out of range.
    const int index = m_indexBySub[sub];
    if (index == kNotUnderTest || static_cast<DWORD>(index) >= m_count || code == nullptr)
        return;
    (isRead ? m_readResults : m_writeResults)[static_cast<std::size_t>(index)] = static_cast<int>(*code);
}

bool CContI2CTestDlg::RunTestStep()
{
    const std::size_t n = m_count;
    // The old results must go first, or a register the recorder does not mention would keep the
    // last pass's outcome. The pattern rises by one per register: with a start of 1, register 0
    // gets 1 and register 255 wraps to 0.
    for (std::size_t i = 0; i < n; ++i) {
        m_writeResults[i] = 0;
        m_readResults[i] = 0;
        m_errorTexts[i].clear();
        m_written[i] = static_cast<BYTE>((m_patternStart + i) & 0xFF);
    }
    // Moves the pattern on by one for each pass, so before masking a register sees all 256 byte
    // values in 256 passes.
    m_patternStart = (m_patternStart + 1) & 0xFF;

    bool busHeld = false;
    if (m_device && n > 0) {
        // The run shows one report, its first failure: the rows and the
        // error count tell the rest. A clock held past its time-out, or a
        // busy bus, ends the pass where it met it, and the run with it.
        const CI2CReportRun reports(CI2CReportRun::Merge::All, m_reportShown);
        m_device->ApplyRegTestMasks(m_count, m_subAddrs.data(), m_written.data());
        // The write call below is handed no bytes, so the pattern has to be in the shadow
        // registers before it.
        for (std::size_t i = 0; i < n; ++i)
            m_device->SetShadowReg(m_subAddrs[i], m_written[i], CHWRegs::kSetQuiet);
        CDataXfer* transfer = m_device->GetDataXfer();
        const CDataXfer::TestRecorder record = [this](BYTE sub, bool isRead, const DWORD* code) {
            RecordRegisterValue(sub, isRead, code);
        };
        // Each register's outcome reaches the recorder, which shows it in the
        // register's row; a failed write is still read back.
        static_cast<void>(transfer->WriteRegisters(CDataXfer::kOpWritable, 1, record));
        // After a held bus no read is tried. Marking all reads as skipped keeps their cleared 0
        // from passing for a success.
        if (reports.BusHeld())
            std::fill(m_readResults.begin(), m_readResults.end(), kSkipped);
        else
            static_cast<void>(
                transfer->ReadRegisters(CDataXfer::kOpReadable, 1, m_device->GetRepeatedStart(), record));
        // Must follow the read, because until then the shadow registers hold the pattern just set.
        for (std::size_t i = 0; i < n; ++i)
            m_readBack[i] = m_device->GetShadowReg(m_subAddrs[i]);
        // Puts the bytes read through the same masks as the written ones, so that the comparison
        // below is like with like.
        m_device->ApplyRegTestMasks(m_count, m_subAddrs.data(), m_readBack.data());
        m_reportShown = reports.ShownAny();
        busHeld = reports.BusHeld();
    }

    bool ended = false;
    for (std::size_t i = 0; i < n && !ended; ++i) {
        m_errorTexts[i] = ErrorText(i);
        if (m_written[i] == m_readBack[i] && m_errorTexts[i].empty())
            continue;
        ended = AddRow(i, m_errorTexts[i]);
    }

    // Counted up after the rows are added, since AddRow prints the number of the pass they belong
    // to.
    ++m_pass;
    // Only a byte the chip took and sent back has rebounded.
    for (std::size_t i = 0; i < n; ++i)
        if (m_writeResults[i] == 0 && m_readResults[i] == 0)
            ++m_bytesRebounded;
    ShowCounters();
    return ended || busHeld;
}

std::string CContI2CTestDlg::ErrorText(std::size_t i) const
{
    // Each result is 0, kSkipped or negative. A write of 0 with a skipped read gives SKIPPED; a
    // negative write with a skipped read falls through and gives the write's text alone.
    const int write = m_writeResults[i];
    const int read = m_readResults[i];
    // A register whose write failed and which was then not read shows the
    // write's failure.
    if (write == kSkipped || (read == kSkipped && write >= 0))
        return "SKIPPED";
    std::string text;
    if (write < 0)
        text = ErrorTextOf(write, false);
    // If both directions failed, the read's text is asked for in its short form and joined to the
    // write's by a comma.
    if (read < 0) {
        if (write < 0)
            text += ',';
        text += ErrorTextOf(read, write < 0);
    }
    // Bytes are compared when neither direction failed; after a failure the byte read back proves
    // nothing.
    if (write >= 0 && read >= 0 && m_written[i] != m_readBack[i])
        text = "Miscompare";
    return text;
}

// Adds the row of register i; true when the run ends with it: at the last
// row the list takes, or at the first row with Stop on First Error ticked.
bool CContI2CTestDlg::AddRow(std::size_t i, const std::string& errorText)
{
    if (m_errorsReported >= static_cast<long>(kMaxErrorsReported))
        return true;
    // Relies on the exact word ErrorText returns, so the two must change together.
    const bool skipped = errorText == "SKIPPED";
    m_lastWriteFailed = m_writeResults[i] < 0;
    m_lastReadFailed = m_readResults[i] < 0;
    // Bytes show as two hex digits, 10 as 0A, and as dashes where no value was transferred.
    const std::string texts[] = {
        Format("%ld", m_pass),
        Format("%ld", static_cast<long>(i)),
        Format("%2.2lX", static_cast<long>(m_subAddrs[i])),
        skipped ? "--" : Format("%2.2lX", m_written[i]),
        skipped || m_lastReadFailed || m_readResults[i] == kSkipped ? "--" : Format("%2.2lX", m_readBack[i]),
        errorText,
        TimeStampNow(),
    };
    if (IsCreated()) {
        const int row = InsertItem(IDC_CONT_I2C_LIST, GetCount(IDC_CONT_I2C_LIST), texts[kPassColumn]);
        for (int column = kIndexColumn; column <= kTimeColumn; ++column)
            SetItemText(IDC_CONT_I2C_LIST, row, column, texts[column]);
        // Read anew for each row, so a tick made during the run counts from the next failure on.
        m_stopOnFirstError = IsDlgButtonChecked(IDC_CONT_I2C_STOP_ON_ERROR);
    }
    ++m_errorsReported;
    // The row that brings the count to 1024 is still listed and ends the run.
    return m_errorsReported >= static_cast<long>(kMaxErrorsReported) || m_stopOnFirstError != 0;
}
