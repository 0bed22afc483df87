#include "vbi/ReadVbiFifoDlg.h"

#include "common/DataExchange.h"
#include "common/Util.h"
#include "device/DeviceManager.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"

#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct CService {
    DWORD bytesPerLine;
    const char* output;
    const char* expected;
};
constexpr CService kServices[CReadVbiFifoDlg::kServiceCount] = {
    {12, "CC.HEX", "CC.REF"},       {16, "GEMSTAR.HEX", "GEMSTAR.REF"}, {20, "VITC.HEX", "VITC.REF"},
    {24, "VPS.HEX", "VPS.REF"},     {44, "NABTS.HEX", "NABTS.REF"},     {52, "WST.HEX", "WST.REF"},
    {32, "OTHER.HEX", "OTHER.REF"},
};
constexpr int kServiceIds[CReadVbiFifoDlg::kServiceCount] = {
    IDC_FIFO_SERVICE_CC,    IDC_FIFO_SERVICE_GEMSTAR, IDC_FIFO_SERVICE_VITC, IDC_FIFO_SERVICE_VPS,
    IDC_FIFO_SERVICE_NABTS, IDC_FIFO_SERVICE_WST,     IDC_FIFO_SERVICE_OTHER,
};
enum Column { kIndexColumn, kExpectedColumn, kActualColumn, kErrorColumn };
constexpr int kCompareYes = 0;
constexpr DWORD kOtherDefault = 32;
constexpr DWORD kCRamBuffer = 4096;
constexpr const char* kCRamNotDumpedText = "C-RAM not dumped: CRAM_OUT.BIN was left as it was.";

std::string Hex(BYTE value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%2.2X", value);
    return text;
}

} // namespace

CReadVbiFifoDlg::CReadVbiFifoDlg(CDeviceManager* manager) : CDialog(IDD_READ_VBI_FIFO, nullptr), m_manager(manager) {}

CReadVbiFifoDlg::~CReadVbiFifoDlg()
{
    if (IsCreated())
        OnClose();
}

CReadVbiFifoDlg* CReadVbiFifoDlg::OfView()
{
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetReadVbiFifoDlg() : nullptr;
}

bool CReadVbiFifoDlg::FindVbiSlot(DWORD* slot) const
{
    if (m_manager == nullptr || !m_manager->IsSlotUsed(m_manager->GetVbiSlot()))
        return false;
    *slot = m_manager->GetVbiSlot();
    return true;
}

bool CReadVbiFifoDlg::FindDecoder(DWORD* slot) const
{
    return m_manager && m_manager->FindFamily(kFamilyVidDec, slot);
}

bool CReadVbiFifoDlg::CreateModeless()
{
    CDialog::Create();
    if (!Window())
        return false;
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow("Read VBI FIFO", Window(), m_windowId);
    Window()->show();
    return true;
}

bool CReadVbiFifoDlg::OnInitDialog()
{
    for (int i = 0; i < kServiceCount; ++i) {
        if (i == kOtherService)
            OnClicked(kServiceIds[i], [this] { OnOther(true); });
        else
            OnClicked(kServiceIds[i], [this] { OnServiceChoice(); });
    }
    OnClicked(IDC_FIFO_COMPARE_YES, [this] { OnServiceChoice(); });
    OnClicked(IDC_FIFO_COMPARE_NO, [this] { OnServiceChoice(); });
    // The count the window puts back into its box when it opens is no
    // edit of the user's.
    // A number typed there is taken as it stands; one not (yet) in range
    // is told when Start or the OTHER button takes it, not mid-edit.
    OnEditChange(IDC_FIFO_OTHER_COUNT, [this] {
        if (!m_opening)
            OnOther(false);
    });
    OnClicked(IDC_FIFO_START, [this] { OnStart(); });
    OnClicked(IDC_FIFO_STOP, [this] { OnStop(); });
    OnClicked(IDC_FIFO_CLOSE, [this] { OnClose(); });
    OnClicked(IDC_FIFO_LOAD_CRAM, [this] { OnLoadCRam(); });
    OnClicked(IDC_FIFO_DUMP_CRAM, [this] { OnDumpCRam(); });
    m_opening = true;
    const bool ok = CDialog::OnInitDialog();
    m_opening = false;

    InsertColumn(IDC_FIFO_LIST, kIndexColumn, "Index", 60);
    InsertColumn(IDC_FIFO_LIST, kExpectedColumn, "Expected", 60);
    InsertColumn(IDC_FIFO_LIST, kActualColumn, "Actual", 60);
    InsertColumn(IDC_FIFO_LIST, kErrorColumn, "Error", 100);
    DWORD slot = 0;
    const bool hasSlot = FindVbiSlot(&slot);
    SetWindowText("Read VBI FIFO: " + (hasSlot ? m_manager->GetDeviceLabels()[slot] : std::string()));
    SetStatusText("Ready");
    EnableDlgItem(IDC_FIFO_START, true);
    EnableDlgItem(IDC_FIFO_STOP, false);
    m_compareResult.clear();
    SetDlgItemText(IDC_FIFO_COMPARE_RESULT, "");
    // Both buffers hold the whole FIFO; the expected one starts zeroed.
    const DWORD size = hasSlot ? m_manager->GetVbiFifoSize(slot) : 0;
    m_upload.assign(size, 0);
    m_expected.assign(size, 0);
    m_stopRequested = false;
    m_waitingForFifo = false;
    ApplyService();
    return ok;
}

void CReadVbiFifoDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FIFO_COUNT, m_fifoCountShown);
    DDX_Text(pDX, IDC_FIFO_COMPARE_RESULT, m_compareResult);
    DDX_Text(pDX, IDC_FIFO_STATUS, m_status);
    DDX_Text(pDX, IDC_FIFO_OTHER_COUNT, m_otherText);
    DDX_Radio(pDX, IDC_FIFO_SERVICE_CC, m_service);
    DDX_Text(pDX, IDC_FIFO_OUTPUT_FILE, m_outputName);
    DDX_Text(pDX, IDC_FIFO_EXPECTED_FILE, m_expectedName);
    DDX_Text(pDX, IDC_FIFO_DIRECTORY, m_directory);
    DDX_Check(pDX, IDC_FIFO_SAVE_OUTPUT, m_saveOutput);
    DDX_Radio(pDX, IDC_FIFO_COMPARE_YES, m_compare);
}

// ---------------------------------------------------------------- services and files

void CReadVbiFifoDlg::OnServiceChoice()
{
    UpdateData(true);
    ApplyService();
}

void CReadVbiFifoDlg::ApplyService()
{
    const int service = std::clamp(m_service, 0, kServiceCount - 1);
    m_bytesPerLine = service == kOtherService ? m_otherBytes : kServices[service].bytesPerLine;
    m_outputName = kServices[service].output;
    m_expectedName = kServices[service].expected;
    SetDlgItemText(IDC_FIFO_OUTPUT_FILE, m_outputName);
    SetDlgItemText(IDC_FIFO_EXPECTED_FILE, m_expectedName);
    EnableDlgItem(IDC_FIFO_EXPECTED_FILE, m_compare == kCompareYes);
    if (!OpenFiles())
        ClearColumn(kExpectedColumn);
    else
        LoadExpectedFile();
}

// False when a file could not be opened.
bool CReadVbiFifoDlg::OpenFiles()
{
    bool ok = true;
    char text[512];
    if (m_saveOutput != 0) {
        DropUnwrittenOutput();
        if (!m_outputFile.Open(m_outputName, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport)) {
            std::snprintf(text, sizeof text, "Failed to open file \"%s\" for writing.", m_outputName.c_str());
            Ctx().Ui().MessageBox(text);
            ok = false;
        }
    }
    if (m_compare == kCompareYes) {
        m_expectedFile.Close();
        if (!m_expectedFile.Open(m_expectedName, CFileBuf::modeRead)) {
            std::snprintf(text, sizeof text, "Failed to open file \"%s\" for reading.", m_expectedName.c_str());
            Ctx().Ui().MessageBox(text);
            ok = false;
        }
    }
    return ok;
}

void CReadVbiFifoDlg::EnsureRows(DWORD rows)
{
    for (DWORD row = static_cast<DWORD>(GetCount(IDC_FIFO_LIST)); row < rows; ++row)
        InsertItem(IDC_FIFO_LIST, static_cast<int>(row), std::to_string(row));
}

void CReadVbiFifoDlg::ClearColumn(int column)
{
    const int rows = GetCount(IDC_FIFO_LIST);
    for (int row = 0; row < rows; ++row)
        SetItemText(IDC_FIFO_LIST, row, column, "");
}

// Hex values separated by blanks, commas, tabs or line ends fill the
// expected buffer from its start; a line longer than the read buffer is
// read on until its end, so no value is cut in two.
void CReadVbiFifoDlg::LoadExpectedFile()
{
    if (m_compare != kCompareYes || !m_expectedFile.IsOpen())
        return;
    m_directory = CUtil::ExtractDirectory(m_expectedName);
    SetDlgItemText(IDC_FIFO_DIRECTORY, m_directory);
    const DWORD size = static_cast<DWORD>(m_expected.size());
    EnsureRows(size);
    DWORD next = 0;
    try {
        char buffer[kExpectedLineChars + 1];
        DWORD eof = 0;
        while (next < size && eof == 0) {
            std::string line;
            do {
                std::memset(buffer, 0, sizeof buffer);
                const DWORD length = m_expectedFile.ReadLine(buffer, kExpectedLineChars, &eof);
                line.append(buffer, length);
            } while (m_expectedFile.WasLineCut() && eof == 0);
            std::size_t at = 0;
            while (next < size) {
                at = line.find_first_not_of(" ,\t\r\n", at);
                if (at == std::string::npos)
                    break;
                const std::size_t end = std::min(line.find_first_of(" ,\t\r\n", at), line.size());
                const std::string token = line.substr(at, end - at);
                m_expected[next] = static_cast<BYTE>(std::strtoul(token.c_str(), nullptr, 16));
                SetItemText(IDC_FIFO_LIST, static_cast<int>(next), kExpectedColumn, token);
                ++next;
                at = end;
            }
        }
    } catch (const CFileException& e) {
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
}

bool CReadVbiFifoDlg::ScanOtherCount(DWORD* bytes) const
{
    char* end = nullptr;
    const long value = std::strtol(m_otherText.c_str(), &end, 10);
    const bool number = !m_otherText.empty() && end != nullptr && *end == '\0';
    if (!number || value < 1 || value > 255)
        return false;
    *bytes = static_cast<DWORD>(value);
    return true;
}

void CReadVbiFifoDlg::TellOtherCount()
{
    Ctx().Ui().MessageBox("Enter a number from 1 to 255\n" + BoxName(IDC_FIFO_OTHER_COUNT) + ": \"" + m_otherText +
                          "\"");
    GotoDlgCtrl(IDC_FIFO_OTHER_COUNT);
}

void CReadVbiFifoDlg::OnOther(bool tell)
{
    UpdateData(true);
    m_otherText = GetDlgItemText(IDC_FIFO_OTHER_COUNT);
    m_otherBytes = kOtherDefault;
    if (DWORD bytes = 0; ScanOtherCount(&bytes)) {
        m_otherBytes = bytes;
        m_service = kOtherService;
        CheckRadioButton(IDC_FIFO_SERVICE_CC, IDC_FIFO_SERVICE_WST, IDC_FIFO_SERVICE_OTHER);
        ApplyService();
        return;
    }
    if (m_service == kOtherService)
        m_bytesPerLine = kOtherDefault;
    if (tell)
        TellOtherCount();
}

// ---------------------------------------------------------------- start, stop, close

void CReadVbiFifoDlg::OnStart()
{
    // OTHER reads lines of the count in its box: one out of range is told
    // now, and nothing starts.
    UpdateData(true);
    if (DWORD bytes = 0; m_service == kOtherService && !ScanOtherCount(&bytes)) {
        TellOtherCount();
        return;
    }
    SetStatusText("Waiting for FIFO full...");
    EnableItem(IDC_FIFO_START, false);
    EnableItem(IDC_FIFO_STOP, true);
    m_compareResult.clear();
    SetDlgItemText(IDC_FIFO_COMPARE_RESULT, "");
    UpdateData(true);
    if (m_saveOutput != 0 && !OpenFiles()) {
        EndUnstarted();
        return;
    }
    ClearColumn(kActualColumn);
    ClearColumn(kErrorColumn);
    DWORD slot = 0;
    if (FindVbiSlot(&slot)) {
        // A FIFO the chip did not empty holds bytes from before the start:
        // nothing is waited for then (the failure has been reported once).
        CI2CReportRun reports;
        m_manager->EnableVbiFifo(slot, true);
        const bool emptied = m_manager->ClearInterrupts(slot) && m_manager->ResetVbiFifo(slot);
        m_manager->EnableVbiFifo(slot, false);
        if (!emptied) {
            EndUnstarted();
            return;
        }
    }
    m_stopRequested = false;
    m_waitingForFifo = true;
    if (m_wakeIdle)
        m_wakeIdle();
}

// Not started: the buttons say so too, and the output of the run before
// stays as it was.
void CReadVbiFifoDlg::EndUnstarted()
{
    DropUnwrittenOutput();
    m_stopRequested = true;
    SetStatusText("Ready");
    EnableItem(IDC_FIFO_START, true);
    EnableItem(IDC_FIFO_STOP, false);
}

void CReadVbiFifoDlg::OnStop()
{
    SetStatusText("Ready");
    EnableItem(IDC_FIFO_START, true);
    EnableItem(IDC_FIFO_STOP, false);
    m_stopRequested = true;
}

void CReadVbiFifoDlg::OnClose()
{
    DropUnwrittenOutput();
    try {
        m_expectedFile.Close();
    } catch (const CFileException& e) {
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
    if (m_waitingForFifo) {
        SetStatusText("Ready");
        EnableItem(IDC_FIFO_START, true);
        EnableItem(IDC_FIFO_STOP, false);
        m_stopRequested = true;
    }
    m_waitingForFifo = false;
    std::vector<BYTE>().swap(m_upload);
    std::vector<BYTE>().swap(m_expected);
    if (CMainFrame* frame = CMainFrame::Get(); frame && m_windowId >= 0)
        frame->RemoveWindow(m_windowId);
    m_windowId = -1;
    DestroyWindow();
}

// ---------------------------------------------------------------- upload

void CReadVbiFifoDlg::UploadStep()
{
    if (!m_waitingForFifo)
        return;
    if (m_stopRequested) {
        m_waitingForFifo = false;
        return;
    }
    DWORD slot = 0;
    if (!FindVbiSlot(&slot))
        return;
    // One failure of the step, one report; after a clock time-out or a busy
    // bus the step sends nothing more.
    const CI2CReportRun reports;
    // A flag or count the decoder did not send (reported at the bus) is
    // shown as nothing; while the FIFO fills the wait goes on.
    bool full = false;
    if (!m_manager->GetFifoOverflow(slot, &full))
        return;
    DWORD count = 0;
    if (!full) {
        if (m_manager->GetVbiFifoCount(slot, &count))
            ShowFifoCount(count);
        return;
    }
    m_manager->EnableVbiFifo(slot, false);
    // A clear the chip refused has been reported; the FIFO's bytes are read
    // all the same, as the chip sends them.
    static_cast<void>(m_manager->ClearInterrupts(slot));
    const bool counted = m_manager->GetVbiFifoCount(slot, &count);
    if (counted)
        ShowFifoCount(count);
    const DWORD bytes = SetByteCount(counted ? count : 0);
    SetStatusText("Uploading...");
    // Without a count, or with bytes the FIFO did not give, nothing is
    // shown, written or compared.
    const bool uploaded =
        counted && (bytes == 0 || m_manager->ReadVbiFifo(slot, GetUploadBuffer(), bytes) == static_cast<int>(bytes));
    SetStatusText("Ready");
    EnableItem(IDC_FIFO_START, true);
    EnableItem(IDC_FIFO_STOP, false);
    m_waitingForFifo = false;
    if (!uploaded) {
        SetByteCount(0);
        DropUnwrittenOutput();
        return;
    }
    OutputFifoData();
    CompareWithExpected();
}

void CReadVbiFifoDlg::ShowFifoCount(DWORD count)
{
    m_fifoCountShown = count;
    SetDlgItemText(IDC_FIFO_COUNT, std::to_string(count));
}

DWORD CReadVbiFifoDlg::SetByteCount(DWORD count)
{
    m_byteCount = std::min(count, GetUploadBufferSize());
    return m_byteCount;
}

void CReadVbiFifoDlg::SetStatusText(const std::string& text)
{
    m_status = text;
    SetDlgItemText(IDC_FIFO_STATUS, text);
}

void CReadVbiFifoDlg::EnableItem(int id, bool enable)
{
    EnableDlgItem(id, enable);
}

void CReadVbiFifoDlg::WriteOutputLine(const std::string& line)
{
    if (m_saveOutput == 0 || !m_outputFile.IsOpen())
        return;
    try {
        m_outputFile.WriteLine(line.c_str(), -1);
    } catch (const CFileException& e) {
        m_outputFile.Abandon();
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
}

// One line per group of bytes-per-line bytes, then one of the rest; the
// first byte of each group shows in red.
void CReadVbiFifoDlg::OutputFifoData()
{
    ClearColumn(kActualColumn);
    ClearColumn(kErrorColumn);
    const DWORD n = m_byteCount;
    EnsureRows(n);
    auto* list = dynamic_cast<QTreeWidget*>(GetDlgItem(IDC_FIFO_LIST));
    const auto writeByte = [&](DWORD index) {
        SetItemText(IDC_FIFO_LIST, static_cast<int>(index), kActualColumn, Hex(m_upload[index]));
        if (list != nullptr)
            if (QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(index)))
                item->setForeground(kActualColumn, m_listTextColour == kRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    };
    DWORD index = 0;
    const DWORD perLine = std::max<DWORD>(m_bytesPerLine, 1);
    while (index < n) {
        const DWORD lineEnd = std::min(n, index + perLine);
        std::string line;
        for (DWORD i = index; i < lineEnd; ++i) {
            m_listTextColour = i == index ? kRed : kBlack;
            writeByte(i);
            m_listTextColour = kBlack;
            line += Hex(m_upload[i]) + "  ";
        }
        WriteOutputLine(line);
        index = lineEnd;
    }
    // The upload's output is whole on disk, under its own name, now.
    try {
        if (m_outputFile.IsOpen())
            m_outputFile.Close();
    } catch (const CFileException& e) {
        m_outputFile.Abandon();
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
}

// An output file opened for an upload that never came: the file of the
// run before stays as it was.
void CReadVbiFifoDlg::DropUnwrittenOutput()
{
    if (m_outputFile.IsOpen())
        m_outputFile.Abandon();
}

int CReadVbiFifoDlg::CompareWithExpected()
{
    if (m_compare != kCompareYes) {
        m_compareResult.clear();
        SetDlgItemText(IDC_FIFO_COMPARE_RESULT, "");
        return 0;
    }
    const DWORD count = std::min<DWORD>(m_fifoCountShown, static_cast<DWORD>(std::min(m_upload.size(), m_expected.size())));
    EnsureRows(count);
    bool equal = true;
    for (DWORD i = 0; i < count; ++i) {
        const bool same = m_upload[i] == m_expected[i];
        equal = equal && same;
        SetItemText(IDC_FIFO_LIST, static_cast<int>(i), kErrorColumn, same ? "" : "***Error***");
    }
    m_compareResult = equal && count > 0 ? "PASS" : "FAIL";
    SetDlgItemText(IDC_FIFO_COMPARE_RESULT, m_compareResult);
    return 0;
}

// ---------------------------------------------------------------- configuration RAM

void CReadVbiFifoDlg::OnLoadCRam()
{
    CFileBuf file(kCRamBuffer);
    if (!file.Open("CRAM_IN.BIN", CFileBuf::modeRead | CFileBuf::modeCtrlZIsData)) {
        Ctx().Ui().MessageBox("Cannot open CRAM_IN.BIN.");
        return;
    }
    DWORD slot = 0;
    if (FindDecoder(&slot))
        m_manager->LoadCRam(&file, slot);
    file.Close();
}

void CReadVbiFifoDlg::OnDumpCRam()
{
    CFileBuf file(kCRamBuffer);
    if (!file.Open("CRAM_OUT.BIN", CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport)) {
        Ctx().Ui().MessageBox("Cannot open CRAM_OUT.BIN.");
        return;
    }
    // The file is written under a temporary name: a dump that did not
    // complete leaves the old CRAM_OUT.BIN whole.
    // A failure of the bus tells that the dump was not made in its report.
    CI2CReportRun reports;
    reports.SetLine(kCRamNotDumpedText);
    DWORD slot = 0;
    if (!FindDecoder(&slot) || !m_manager->DumpCRam(&file, slot)) {
        file.Abandon();
        if (!reports.LineTold())
            Ctx().Ui().MessageBox(kCRamNotDumpedText, MsgIcon::Exclamation);
        return;
    }
    try {
        file.Close();
    } catch (const CFileException& e) {
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Exclamation);
    }
}
