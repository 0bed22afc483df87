#include "cmdfile/PatchCodeCRC.h"

#include "cmdfile/CmdFile.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "device/DeviceManager.h"
#include "i2c/I2CFailureWatch.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "res/CmdFileIds.h"
#include "shell/ConfigTable.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"

#include <QString>

#include <cstdio>

namespace {

constexpr int kColumnWidth = 75;
constexpr const char* kColumns[] = {"Offset", "File Data", "RAM Data"};
// What the decoder says of its test, by the state it gives (the low two
// bits of its status byte): any value other than these three is invalid.
struct TestStatusText {
    BYTE status;
    const char* text;
};
constexpr TestStatusText kTestStatus[] = {{0, "IN PROGRESS"}, {1, "PASSED"}, {3, "FAILED"}};
constexpr const char* kInvalidStatus = "INVALID";
constexpr const char* kTestNotStarted = "The patch code CRC test could not be started.";

const char* TestStatusTextOf(BYTE status)
{
    for (const TestStatusText& known : kTestStatus)
        if (known.status == status)
            return known.text;
    return kInvalidStatus;
}
// The embedded-signature controls, shown only with a firmware that can run
// the test.
constexpr int kEmbeddedControls[] = {IDC_CRC_EMBEDDED_SIZE_LABEL, IDC_CRC_EMBEDDED_CRC_LABEL, IDC_CRC_EMBEDDED_LABEL,
                                     IDC_CRC_EMBEDDED_CRC, IDC_CRC_EMBEDDED_SIZE};

std::string Hex(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Hex4(unsigned value)
{
    return Hex("%4.4X", value);
}

} // namespace

CPatchCodeCRC::CPatchCodeCRC(const std::string& caption, QWidget* parent)
    : CDialog(IDD_PATCH_CODE_CRC, parent), m_caption(caption)
{
    OnClicked(IDC_CRC_COMPARE, [this] { OnCompare(); });
    OnClicked(IDC_CRC_RUN_TEST, [this] { OnRunTest(); });
    OnClicked(IDC_CRC_ABORT_TEST, [this] { OnAbortTest(); });
    OnClicked(IDC_CRC_UPLOAD_ROM, [this] { OnUploadRom(); });
    OnClicked(IDC_CRC_CLOSE, [this] { OnClose(); });
}

CDeviceManager* CPatchCodeCRC::Manager() const
{
    if (m_manager != nullptr)
        return m_manager;
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

bool CPatchCodeCRC::HasPayload() const
{
    return m_cmdFile != nullptr && !m_cmdFile->GetPatchFileName().empty() && m_cmdFile->GetPatchLength() > 0;
}

void CPatchCodeCRC::WakeIdle() const
{
    if (CLumbraView* view = CLumbraView::Get())
        view->WakeIdle();
}

bool CPatchCodeCRC::Create()
{
    if (IsCreated())
        return true;
    CDialog::Create();
    if (!IsCreated())
        return false;
    Window()->show();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromStdString(m_caption), Window(), m_windowId);
    return true;
}

bool CPatchCodeCRC::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column)
        InsertColumn(IDC_CRC_MISCOMPARES, column, kColumns[column], kColumnWidth);
    ResetContent(IDC_CRC_MISCOMPARES);
    m_compareStep = kStepIdle;
    m_compareActive = false;
    m_testRunning = false;
    m_abortRequested = false;
    MyInitDialog();
    std::string label;
    if (CDeviceManager* manager = Manager(); manager != nullptr && m_slot >= 0)
        label = manager->GetDeviceLabels()[static_cast<std::size_t>(m_slot)];
    std::string caption = kCaption; // appended: see CCmdFile::WriteDatasetHead
    caption.append(": ").append(label);
    SetWindowText(caption);
    return true;
}

void CPatchCodeCRC::OnActivate(int state)
{
    // Coming back to the window shows the payload of the latest run. The
    // decoder is not asked anything here: a decoder that does not answer
    // would bring its error report up at every activation.
    if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
        ShowPayload();
}

void CPatchCodeCRC::FindDecoder()
{
    m_slot = -1;
    const CConfigTable* config = Ctx().ConfigTable();
    if (config != nullptr && Manager() != nullptr) {
        const int slot = config->FindDeviceByI2CAddress(config->GetI2CAddress(CConfigTable::kVidDec));
        if (slot >= 0 && Manager()->IsSlotUsed(static_cast<DWORD>(slot)))
            m_slot = slot;
    }
    if (m_slot < 0)
        ReportMessage("CPatchCodeCRC::MyInitDialog()->Failed to get VID_DEC device index.");
}

// No test runs here: Abort Test is off. A level the decoder gave decides
// whether Run Test can be used; a level it did not give (the failure has
// been reported) decides nothing, and Run Test stays available, so that
// the test can be tried again once the decoder answers.
bool CPatchCodeCRC::ReadFirmwareLevel()
{
    EnableDlgItem(IDC_CRC_ABORT_TEST, false);
    const CI2CFailureWatch failures;
    const bool able = m_slot >= 0 && Manager()->GetFirmwareLevel(static_cast<DWORD>(m_slot)) != 0;
    if (failures.Failed()) {
        EnableDlgItem(IDC_CRC_RUN_TEST, true);
        return false;
    }
    EnableDlgItem(IDC_CRC_RUN_TEST, able);
    EnableDlgItem(IDC_CRC_TEST_STATUS, able);
    for (int id : kEmbeddedControls)
        ShowDlgItem(id, able);
    return able;
}

void CPatchCodeCRC::MyInitDialog()
{
    FindDecoder();
    ReadFirmwareLevel();
    ClearRamResults();
    ShowPayload();
}

void CPatchCodeCRC::ClearRamResults()
{
    SetText(IDC_CRC_RAM_CRC, "");
    SetText(IDC_CRC_RAM_SIZE, "");
    SetText(IDC_CRC_COMPARE_STATUS, "");
}

void CPatchCodeCRC::ShowPayload()
{
    if (!IsCreated())
        return;
    if (!HasPayload()) {
        for (int id : {IDC_CRC_FILE_SIZE, IDC_CRC_FILE_CRC, IDC_CRC_EMBEDDED_SIZE, IDC_CRC_EMBEDDED_CRC,
                       IDC_CRC_FILE_NAME})
            SetText(id, "");
        return;
    }
    const DWORD length = m_cmdFile->GetPatchLength();
    SetText(IDC_CRC_FILE_SIZE, Hex4(length));
    SetText(IDC_CRC_FILE_CRC,
            Hex4(CCmdFile::PatchCodeSignature(m_cmdFile->GetPatchImage(), length >= 2 ? length - 2 : 0)));
    // A payload under four bytes has no trailer.
    const int stated = m_cmdFile->GetStatedByteLength();
    const int embedded = m_cmdFile->GetEmbeddedSignature();
    SetText(IDC_CRC_EMBEDDED_SIZE, stated >= 0 ? Hex4(static_cast<unsigned>(stated)) : "");
    SetText(IDC_CRC_EMBEDDED_CRC, embedded >= 0 ? Hex4(static_cast<unsigned>(embedded)) : "");
    SetText(IDC_CRC_FILE_NAME, m_cmdFile->GetPatchFileName());
}

// ---------------------------------------------------------------- comparison

void CPatchCodeCRC::OnCompare()
{
    if (!HasPayload()) {
        ReportMessage("Cannot upload Patch RAM.  Patch RAM has not been loaded.");
        return;
    }
    if (m_slot < 0) {
        ReportMessage("CPatchCodeCRC::MyInitDialog()->Failed to get VID_DEC device index.");
        return;
    }
    ClearRamResults();
    ResetContent(IDC_CRC_MISCOMPARES);
    SetText(IDC_CRC_COMPARE_STATUS, "Uploading...");
    m_compareStep = 2;
    m_compareActive = true;
    WakeIdle();
}

void CPatchCodeCRC::StepCompareBuffers()
{
    m_imageSize = static_cast<int>(HasPayload() ? m_cmdFile->GetPatchLength() : 0);
    m_ramBuffer.assign(static_cast<std::size_t>(m_imageSize), 0);
    if (CDeviceManager* manager = Manager(); manager != nullptr && m_slot >= 0 && m_imageSize > 0
        && manager->ReadIndirectHandshake(static_cast<DWORD>(m_slot), static_cast<DWORD>(m_imageSize),
                                          m_ramBuffer.data(), kPatchMemory) != m_imageSize) {
        // The patch RAM was not read (the failure has been reported): there
        // is nothing to compare, and no result.
        m_ramBuffer.clear();
        ClearRamResults();
        m_compareStep = kStepIdle;
        m_compareActive = false;
        return;
    }
    SetText(IDC_CRC_COMPARE_STATUS, "Comparing buffers...");
    m_compareStep = 3;
}

void CPatchCodeCRC::StepReportCompare()
{
    m_compareResult = "PASSED";
    const BYTE* file = HasPayload() ? m_cmdFile->GetPatchImage() : nullptr;
    const std::size_t size = file != nullptr ? std::min<std::size_t>(m_ramBuffer.size(), m_cmdFile->GetPatchLength())
                                             : 0;
    int rows = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (file[i] == m_ramBuffer[i])
            continue;
        m_compareResult = "FAILED";
        const int row = InsertItem(IDC_CRC_MISCOMPARES, rows, Hex("%8.8X", static_cast<unsigned>(i)));
        SetItemText(IDC_CRC_MISCOMPARES, row, 1, Hex("%2.2X", file[i]));
        SetItemText(IDC_CRC_MISCOMPARES, row, 2, Hex("%2.2X", m_ramBuffer[i]));
        if (++rows == kMaxMiscompares) {
            ReportMessage("Reached limit of 256 displayed errors.");
            break;
        }
    }
    m_ramSizeText = Hex4(static_cast<unsigned>(m_imageSize));
    SetText(IDC_CRC_COMPARE_STATUS, "Computing CRC...");
    m_compareStep = 4;
}

void CPatchCodeCRC::StepComputeRamCRC()
{
    const DWORD size = static_cast<DWORD>(m_ramBuffer.size());
    SetText(IDC_CRC_RAM_CRC, Hex4(CCmdFile::PatchCodeSignature(m_ramBuffer.data(), size >= 2 ? size - 2 : 0)));
    SetText(IDC_CRC_COMPARE_STATUS, m_compareResult);
    SetText(IDC_CRC_RAM_SIZE, m_ramSizeText);
    m_compareStep = kStepIdle;
    m_compareActive = false;
}

// ---------------------------------------------------------------- the decoder's test

void CPatchCodeCRC::OnRunTest()
{
    if (!HasPayload()) {
        ReportMessage("Cannot perform CRC test.  Patch RAM has not been loaded.");
        return;
    }
    // Whatever happens now, an earlier outcome is not this test's.
    SetText(IDC_CRC_TEST_STATUS, "");
    // The firmware may have changed since the window opened (a dataset
    // run): a firmware without the test is not asked to run it.
    if (!ReadFirmwareLevel())
        return;
    EnableDlgItem(IDC_CRC_RUN_TEST, false);
    EnableDlgItem(IDC_CRC_ABORT_TEST, true);
    m_abortRequested = false;
    SetText(IDC_CRC_TEST_STATUS, "Running...");
    // A refused start says so in its report, not in a message of its own.
    CI2CReportRun reports;
    reports.SetLine(kTestNotStarted);
    if (!Manager()->IndirectHandshake(static_cast<DWORD>(m_slot))) {
        // No test runs: an earlier outcome is not this one's.
        EnableDlgItem(IDC_CRC_RUN_TEST, true);
        EnableDlgItem(IDC_CRC_ABORT_TEST, false);
        SetText(IDC_CRC_TEST_STATUS, "");
        if (!reports.LineTold())
            ReportMessage(kTestNotStarted);
        return;
    }
    // The test's polls are one action with its start: a failure the start
    // reported is the test's report.
    m_testReportShown = reports.ShownAny();
    m_testRunning = true;
    WakeIdle();
}

void CPatchCodeCRC::OnAbortTest()
{
    m_abortRequested = true;
    EnableDlgItem(IDC_CRC_RUN_TEST, true);
    EnableDlgItem(IDC_CRC_ABORT_TEST, false);
}

bool CPatchCodeCRC::IsTestDone()
{
    CDeviceManager* manager = Manager();
    if (manager == nullptr || m_slot < 0)
        return false;
    // A poll the decoder did not answer ends the wait (reported there, once
    // for the whole test).
    const CI2CReportRun reports(CI2CReportRun::Merge::All, m_testReportShown);
    const CI2CFailureWatch failures;
    const bool done = manager->IsIndirectBusy(static_cast<DWORD>(m_slot));
    m_pollFailed = failures.Failed();
    return done;
}

void CPatchCodeCRC::EndTest(int how)
{
    m_testRunning = false;
    m_abortRequested = false;
    EnableDlgItem(IDC_CRC_RUN_TEST, true);
    EnableDlgItem(IDC_CRC_ABORT_TEST, false);
    if (how == 0) {
        SetText(IDC_CRC_TEST_STATUS, "ABORTED");
        return;
    }
    // A test whose last poll failed has no outcome, and the decoder is not
    // asked again: its failure has been reported once for this test.
    CDeviceManager* manager = Manager();
    const BYTE status = manager != nullptr && m_slot >= 0 && !m_pollFailed
                            ? manager->GetIndirectStatus(static_cast<DWORD>(m_slot))
                            : CDevice::kIndirectStatusUnread;
    m_pollFailed = false;
    // A status the decoder did not send (reported) is no outcome.
    SetText(IDC_CRC_TEST_STATUS, status == CDevice::kIndirectStatusUnread ? "" : TestStatusTextOf(status));
}

void CPatchCodeCRC::RunIdleStep()
{
    if (m_testRunning) {
        if (m_abortRequested)
            EndTest(0);
        else if (IsTestDone())
            EndTest(1);
    }
    if (!m_compareActive)
        return;
    switch (m_compareStep) {
    case 2:
        StepCompareBuffers();
        break;
    case 3:
        StepReportCompare();
        break;
    case 4:
        StepComputeRamCRC();
        break;
    default:
        m_compareActive = false;
        break;
    }
}

// ---------------------------------------------------------------- ROM and closing

void CPatchCodeCRC::OnUploadRom()
{
    if (m_slot < 0)
        return;
    std::vector<BYTE> rom(kRomBytes, 0);
    // A ROM that was not read (reported) is not written as if it were.
    if (Manager()->ReadIndirectHandshake(static_cast<DWORD>(m_slot), kRomBytes, rom.data(), 0) != static_cast<int>(kRomBytes))
        return;
    CFileBuf file(kRomBytes);
    if (!file.Open("ROM.BIN", CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport)) {
        ReportMessage("Cannot open ROM.BIN.");
        return;
    }
    try {
        file.Write(rom.data(), kRomBytes);
        file.Close();
    } catch (const CFileException& e) {
        file.Abandon();
        ReportMessage(e.what());
    }
}

void CPatchCodeCRC::OnClose()
{
    m_ramBuffer.clear();
    m_compareActive = false;
    m_compareStep = kStepIdle;
    m_testRunning = false;
    DestroyWindow();
    if (!IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get())
            frame->RemoveWindow(m_windowId);
        m_windowId = -1;
    }
}
