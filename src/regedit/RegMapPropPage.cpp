/*
 * Lets a user read and write a chip's 8-bit registers over I2C, one at a time, as a whole group or
 * all at once, with optional repeat loops and a histogram file. Input flows from the boxes through
 * UpdateData into text members, then through the Validate methods into numbers, then to the bus.
 * Bytes the chip delivered or took land in m_data, indexed by sub-address, and from there in the
 * list, indexed by row. m_rowTable and m_reverseTable translate between the two. m_loading mutes
 * the change handlers, while m_looping, m_progressClosing and the failure counters keep activation
 * from starting unwanted reads.
 */
#include "regedit/RegMapPropPage.h"

#include "cmdfile/OpenFileInTextEditor.h"
#include "common/DataExchange.h"
#include "common/FileBuf.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CFailureWatch.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "regedit/EditIndirectDlg.h"
#include "regedit/Loading.h"
#include "regedit/LoopProgressDlg.h"
#include "regedit/MemoryEditorDlg.h"
#include "regedit/RegHistogram.h"
#include "regedit/SaveIndirectDlg.h"
#include "res/RegEditIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

struct CColumn {
    const char* heading;
    int width;
};
// The order is fixed: kAddressColumn and kDataColumn index the first two entries, and
// FillRegisterList fills columns 2 to 4 by number.
constexpr CColumn kColumns[] = {{"Address", 50}, {"Data", 40}, {"R/W", 40}, {"Name", 250}, {"Description", 250}};
constexpr int kAddressColumn = 0;
constexpr int kDataColumn = 1;
// Stands in the data cell until a byte is known. RefreshListData and OnListClicked compare the
// cell's text with it, so it must differ from whatever Print gives for a byte.
constexpr const char* kUnknown = "-";
// The loop count's range, as its label gives it.
constexpr int kMaxLoopCount = 999;

// Decoder chips whose indirect button opens the indirect-register editor.
constexpr DWORD kIndirectEditorDecoders[] = {4, 7, 8, 9, 10};

// The mask keeps the value to two digits, so the text is six characters plus the terminator and
// fits the buffer: 0x88 gives "(0x88)".
std::string Hex2(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "(0x%2.2X)", value & 0xFF);
    return text;
}

// Shows a plain message without an icon, for refused entries and the results of loops.
void Tell(const std::string& text)
{
    Ctx().Ui().MessageBox(text);
}

// Where a loop of register commands stands, for the report of a held bus
// that ends it; nothing for a single pass.
std::string LoopStopText(int pass, int passes)
{
    // An empty text adds no position to the report, as "pass 1 of 1" would tell nothing.
    if (passes <= 1)
        return {};
    return "stopped at pass " + std::to_string(pass) + " of " + std::to_string(passes);
}

// Notes, when the command ends, whether it met an I2C failure; a command
// that met none notes how many failures the device's windows have met so far.
class COutcome {
public:
    // Keeps references, so both variables must outlive the object. Create it before the command's
    // first transfer, because m_watch starts with it and sees failures from then on.
    COutcome(bool& failed, unsigned& deviceFailures, BYTE device)
        : m_failed(failed), m_deviceFailures(deviceFailures), m_device(device)
    {
    }
    ~COutcome()
    {
        // Runs on every way out of the command, early returns included. After a failure the stored
        // count stays as it was, and OnActivate holds back until a later command goes through.
        m_failed = m_watch.Failed();
        if (!m_failed)
            m_deviceFailures = CI2CBus::GetReportedFailures(m_device);
    }
    COutcome(const COutcome&) = delete;
    COutcome& operator=(const COutcome&) = delete;

private:
    bool& m_failed;
    unsigned& m_deviceFailures;
    BYTE m_device;
    // Const and built last: the period it watches is the lifetime of the object.
    const CI2CFailureWatch m_watch;
};

// Marks a repeated command as running while it lasts.
class CRunning {
public:
    // The flag is cleared rather than restored at the end, so two of these on the same flag must
    // not be nested.
    explicit CRunning(bool& running) : m_running(running) { m_running = true; }
    ~CRunning() { m_running = false; }
    CRunning(const CRunning&) = delete;
    CRunning& operator=(const CRunning&) = delete;

private:
    bool& m_running;
};

} // namespace

// Builds the three child dialogs as objects, with their windows created later on demand, and ties
// each control to its handler. The children and the handlers keep this pointer, and the page keeps
// the device pointer, so the device must outlive the page.
CRegMapPropPage::CRegMapPropPage(CDevice* device, CLumbraView* view)
    : CDialog(IDD_REGMAP), m_device(device), m_view(view)
{
    const std::string label = device->GetPartName() + " " + Hex2(device->GetI2CAddress());
    const std::string editorTitle = label + " Edit Indirect Registers";
    m_memoryEditor = std::make_unique<CMemoryEditorDlg>(device->GetAddrMode(), device, view, this, editorTitle);
    m_indirectEditor = std::make_unique<CEditIndirectDlg>(device->GetAddrMode(), device, view, this, editorTitle);
    const std::string saveTitle = label + " Save Indirect Registers";
    m_saveIndirect = std::make_unique<CSaveIndirectDlg>(device, this, saveTitle.c_str());
    OnClicked(IDC_REGMAP_EDIT_MEMORY, [this] { StartEditMemory(); });
    OnClicked(IDC_REGMAP_EDIT_INDIRECT, [this] { StartEditIndirect(); });
    OnClicked(IDC_REGMAP_SAVE_INDIRECT, [this] { StartSaveIndirect(); });
    // -1 marks a sub-address without a list row. Until SetRegisterLists supplies the real map,
    // SyncAddressSpin therefore moves nothing.
    m_reverseTable.assign(256, -1);
    OnClicked(IDC_REGMAP_DEC, [this] { OnRadix(0); });
    OnClicked(IDC_REGMAP_HEX, [this] { OnRadix(1); });
    OnClicked(IDC_REGMAP_WRITE, [this] { OnWrite(); });
    OnClicked(IDC_REGMAP_READ, [this] { OnRead(); });
    OnClicked(IDC_READ_ALL, [this] { OnReadAll(); });
    OnClicked(IDC_REGMAP_SHOW, [] { OpenFileInTextEditor(kHistogramFile); });
    OnClicked(IDC_REGMAP_REPEATED_START,
              [this] { m_useRepeatedStart = IsDlgButtonChecked(IDC_REGMAP_REPEATED_START); });
    OnClicked(IDCANCEL, [this] { OnClose(); });
    OnEditChange(IDC_REGMAP_ADDRESS, [this] { OnAddressChanged(); });
    OnEditChange(IDC_REGMAP_DATA, [this] { OnDataChanged(); });
    OnEditChange(IDC_REGMAP_SLAVE, [this] { OnSlaveChanged(); });
    OnScroll(IDC_REGMAP_ADDRESS_SPIN, [this](int code, int pos) { OnSpin(IDC_REGMAP_ADDRESS_SPIN, code, pos); });
    OnScroll(IDC_REGMAP_DATA_SPIN, [this](int code, int pos) { OnSpin(IDC_REGMAP_DATA_SPIN, code, pos); });
    OnListClick(IDC_REGMAP_LIST, [this] { OnListClicked(); });
}

CRegMapPropPage::~CRegMapPropPage()
{
    // The children go first: closing asks this window whether it is open.
    for (CDialog* child : std::initializer_list<CDialog*>{m_memoryEditor.get(), m_indirectEditor.get(),
                                                          m_saveIndirect.get()})
        if (child->IsCreated())
            child->PressEscape();
    // The children were given a pointer to this page, so they are destroyed while its members are
    // still whole.
    m_memoryEditor.reset();
    m_indirectEditor.reset();
    m_saveIndirect.reset();
    // CreateModeless sets m_open, so a page that was never shown that way has no window or
    // window-list entry to take down here.
    if (m_open)
        OnClose();
}

void CRegMapPropPage::UseDeviceManager(CDeviceManager* manager)
{
    m_memoryEditor->UseDeviceManager(manager);
    m_indirectEditor->UseDeviceManager(manager);
    m_saveIndirect->UseDeviceManager(manager);
}

namespace {

// Opens a child window, or brings it to the front when it is open.
template <typename Child>
void OpenOrActivate(Child& child, const char* failure)
{
    // An open child keeps its window and contents; the frame brings it forward when its window
    // list knows the id. A negative entry means it is not listed, and then nothing happens.
    if (child.IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get()) {
            const int entry = frame->GetWindowList().FindWindowId(child.GetWindowId());
            if (entry >= 0)
                frame->ActivateWindow(entry);
        }
        return;
    }
    if (!child.CreateModeless())
        Ctx().Ui().MessageBox(failure, MsgIcon::Exclamation);
}

} // namespace

void CRegMapPropPage::StartEditMemory()
{
    // The button is off while the editor is in use; EnableMemoryButton turns it on again.
    EnableDlgItem(IDC_REGMAP_EDIT_MEMORY, false);
    OpenOrActivate(*m_memoryEditor, "CRegMapPropPage::StartEditMemory()->Create() failed.");
}

void CRegMapPropPage::StartEditIndirect()
{
    EnableDlgItem(IDC_REGMAP_EDIT_INDIRECT, false);
    OpenOrActivate(*m_indirectEditor, "CRegMapPropPage::StartEditIndirect()->Create() failed.");
}

void CRegMapPropPage::StartSaveIndirect()
{
    EnableDlgItem(IDC_REGMAP_SAVE_INDIRECT, false);
    // Unlike the two editors, a save window that is open already is left where it is and not
    // brought to the front.
    if (m_saveIndirect->IsCreated())
        return;
    if (!m_saveIndirect->CreateModeless())
        Ctx().Ui().MessageBox("CRegMapPropPage::StartSaveIndirect()->Create() failed.", MsgIcon::Exclamation);
}

// Takes over both directions of the row mapping. definedList must hold at least m_regCount
// sub-addresses and reverseMap exactly one row number for each of the 256 sub-addresses, negative
// for none. Both are copied, so the caller's arrays may go afterwards.
void CRegMapPropPage::SetRegisterLists(const DWORD* definedList, const int* reverseMap)
{
    // A negative count is treated as no registers, since assign would take it as a huge size.
    const int count = m_regCount < 0 ? 0 : m_regCount;
    m_rowTable.assign(count, 0);
    for (int row = 0; row < count; ++row)
        m_rowTable[row] = static_cast<int>(definedList[row]);
    for (int sub = 0; sub < 256; ++sub)
        m_reverseTable[sub] = reverseMap[sub];
}

void CRegMapPropPage::RefillRegisterList()
{
    // Without a window there is no list to fill; OnInitDialog fills it when the window is created.
    if (IsCreated())
        FillRegisterList();
}

bool CRegMapPropPage::IsRegisterDefined(DWORD subAddress) const
{
    // A negative int passed in becomes a large DWORD and so counts as undefined, as does
    // everything while no records are set.
    return m_records && subAddress < 256 && m_records[subAddress].IsDefined();
}

bool CRegMapPropPage::IsGeneric() const
{
    return m_device->IsGenericI2C();
}

// ---------------------------------------------------------------- window

bool CRegMapPropPage::CreateModeless()
{
    // A second call while the window is open succeeds without creating another.
    if (m_open)
        return true;
    Create();
    if (!IsCreated())
        return false;
    m_open = true;
    Window()->show();
    // The Window menu names the window by its caption.
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromStdString(m_title), Window(), m_windowId);
    return true;
}

// Returns IDCANCEL at once when the page is already shown in either way, since one object can
// carry one window. m_modal has to be set before DoModal, because OnClose looks at it from inside
// the modal loop.
int CRegMapPropPage::RunModal()
{
    if (m_open || m_modal)
        return IDCANCEL;
    m_modal = true;
    const int result = DoModal();
    m_modal = false;
    return result;
}

// Closes the page in the way it was opened. The modal case just ends DoModal, as RunModal adds no
// entry to the window list. The modeless case destroys the window and removes the entry that
// CreateModeless added; a repeated call finds m_open false and does nothing.
void CRegMapPropPage::OnClose()
{
    if (m_modal) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!m_open)
        return;
    DestroyWindow();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->RemoveWindow(m_windowId);
    m_open = false;
}

void CRegMapPropPage::OnCancel()
{
    // Takes the same way as the close button, so that m_open and the window list stay in step with
    // the window.
    OnClose();
}

void CRegMapPropPage::EnableMemoryButton()
{
    // The counterpart of StartEditMemory, which switches the button off.
    EnableDlgItem(IDC_REGMAP_EDIT_MEMORY, true);
}

void CRegMapPropPage::EnableIndirectButton()
{
    EnableDlgItem(IDC_REGMAP_EDIT_INDIRECT, true);
}

void CRegMapPropPage::EnableSaveIndirectButton()
{
    EnableDlgItem(IDC_REGMAP_SAVE_INDIRECT, true);
}

// Prepares the controls for the kind of device. The list and texts are set up first, then the
// visibility of the buttons, and LoadControls puts the members into the boxes once they are all
// final.
bool CRegMapPropPage::OnInitDialog()
{
    m_useMemoryEditor = true;
    // The baseline for OnActivate: failures the device met before this window opened do not hold
    // back its first automatic read.
    m_deviceFailuresSeen = CI2CBus::GetReportedFailures(m_device->GetI2CAddress());
    QTreeWidget* list = List();
    list->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList headings;
    for (const CColumn& column : kColumns)
        headings << column.heading;
    list->setHeaderLabels(headings);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        list->setColumnWidth(i, kColumns[i].width);
    // Two characters hold a byte in hexadecimal. OnRadix sets new limits for these boxes when the
    // radix changes.
    LimitText(IDC_REGMAP_SLAVE, 2);
    LimitText(IDC_REGMAP_ADDRESS, 2);
    LimitText(IDC_REGMAP_DATA, 2);
    LimitText(IDC_REGMAP_MASK, 2); // one byte in hex, whatever the radix
    // The spin counts list rows, not sub-addresses: with 40 registers it runs from 0 to 39, and
    // OnSpin looks the sub-address up in m_rowTable.
    SetRange(IDC_REGMAP_ADDRESS_SPIN, 0, m_regCount > 0 ? m_regCount - 1 : 0);
    SetRange(IDC_REGMAP_DATA_SPIN, 0, 255);

    SetWindowText(m_title);
    FillRegisterList();
    m_slaveText.clear();
    m_addressText.clear();
    m_dataText.clear();

    const DWORD family = m_device->GetFamily();
    // A generic device has no address of its own to go by, so the user types the slave address,
    // and reading every register is switched off.
    if (family == kFamilyGenericI2C) {
        ShowDlgItem(IDC_REGMAP_SLAVE, true);
        ShowDlgItem(IDC_REGMAP_REPEATED_START, true);
        ShowDlgItem(IDC_REGMAP_SLAVE_LABEL, true);
        EnableDlgItem(IDC_READ_ALL, false);
        ShowDlgItem(IDC_REGMAP_NOTE1, false);
    }
    const bool flag = m_device->GetDeviceFlag() != 0;
    ShowDlgItem(IDC_REGMAP_EDIT_MEMORY, flag);
    ShowDlgItem(IDC_REGMAP_SAVE_INDIRECT, m_device->HasWideIndirect());
    // The page may have been made without a view; the second note then stays hidden.
    CConfigDlg* config = m_view ? &m_view->GetConfigDlg() : nullptr;
    ShowDlgItem(IDC_REGMAP_NOTE2, family == kFamilyQMA7720 && config && config->IsDigitiserDvb());
    // Picks the editor behind the edit button: the indirect editor for this family and for the
    // listed decoder chips, the memory editor otherwise. A decoder with chip number 7 gets the
    // indirect one, a decoder with number 5 the memory one.
    if (family == kFamilyVidEnc)
        m_useMemoryEditor = false;
    if (family == kFamilyVidDec)
        for (DWORD chip : kIndirectEditorDecoders)
            if (m_device->GetChipNumber() == chip)
                m_useMemoryEditor = false;
    // The two buttons exclude each other, so at most one shows, and neither does when the device
    // flag is 0.
    ShowDlgItem(IDC_REGMAP_EDIT_MEMORY, flag && m_useMemoryEditor);
    ShowDlgItem(IDC_REGMAP_EDIT_INDIRECT, flag && !m_useMemoryEditor);
    LoadControls();
    SetPos(IDC_REGMAP_ADDRESS_SPIN, 0);
    SetPos(IDC_REGMAP_DATA_SPIN, 0);
    // A generic device starts at the slave box, because ValidateAll checks that entry first and
    // refuses an empty one.
    GotoDlgCtrl(family == kFamilyGenericI2C ? IDC_REGMAP_SLAVE : IDC_REGMAP_ADDRESS);
    return true;
}

// Moves values both ways: UpdateData(true) fills the members, UpdateData(false) the boxes. No
// range is checked here, since the change handlers also come through on each edit; CheckLoopCount
// and the Validate methods do that for the commands.
void CRegMapPropPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_REGMAP_ADDRESS, m_addressText);
    DDX_Text(pDX, IDC_REGMAP_DATA, m_dataText);
    // The index of the checked button is the radix: 0 is decimal, 1 hexadecimal.
    DDX_Radio(pDX, IDC_REGMAP_DEC, m_radix);
    DDX_Text(pDX, IDC_REGMAP_SLAVE, m_slaveText);
    DDX_Text(pDX, IDC_REGMAP_LOOP_COUNT, m_loopCount);
    DDX_Check(pDX, IDC_REGMAP_REPEATED_START, m_useRepeatedStart);
    DDX_Check(pDX, IDC_REGMAP_HISTOGRAM, m_histogramEnabled);
    DDX_Text(pDX, IDC_REGMAP_MASK, m_maskText);
}

// Writes the members into the boxes with m_loading raised. Otherwise filling the first box would
// run its change handler, whose UpdateData(true) would overwrite the members not yet shown with
// the old contents of their boxes.
void CRegMapPropPage::LoadControls()
{
    CLoading loading(m_loading);
    UpdateData(false);
}

// Refreshes the list by one pass over the registers when the window becomes active and automatic
// update is on. The checks below drop the activations that must not cause bus traffic; a generic
// device is never refreshed this way.
void CRegMapPropPage::OnActivate(int state)
{
    if (state != WA_ACTIVE && state != WA_CLICKACTIVE)
        return;
    if (IsGeneric() || !m_view || !m_view->GetConfigDlg().IsAutoUpdateEnabled())
        return;
    // Closing a loop's progress window activates this one again: reading
    // then would open the next progress window on a slow bus, and so on.
    if (std::exchange(m_progressClosing, false))
        return;
    // A loop in progress has the program's windows blocked; when its
    // progress window closes, this one is activated again. After a failure
    // the user asks for the next read: a failure of this window's, or one
    // that another window of the device (an editor whose closing brings
    // this activation) met since this window's last command went through.
    if (m_looping || m_lastCommandFailed
        || CI2CBus::GetReportedFailures(m_device->GetI2CAddress()) != m_deviceFailuresSeen)
        return;
    ReadAll(true);
}

// ---------------------------------------------------------------- the list

QTreeWidget* CRegMapPropPage::List() const
{
    return Controls().As<QTreeWidget>(IDC_REGMAP_LIST);
}

std::string CRegMapPropPage::AccessText(BYTE access)
{
    const bool readable = access & kRegReadable;
    const bool writable = access & kRegWritable;
    return readable && writable ? "R/W" : readable ? "R" : writable ? "W" : "-";
}

// Rebuilds the list in the order of m_rowTable. Row i of the list must stay entry i of the table,
// because SetRowData, the spin and ShowReadRows rely on the same index. Each data cell starts as
// unknown, though m_data keeps its bytes.
void CRegMapPropPage::FillRegisterList()
{
    QTreeWidget* list = List();
    if (!list || !m_records)
        return;
    list->clear();
    for (int row = 0; row < static_cast<int>(m_rowTable.size()); ++row) {
        // The mask keeps the index inside the 256 records.
        const CRegRecord& record = m_records[m_rowTable[row] & 0xFF];
        auto* item = new QTreeWidgetItem(list);
        item->setText(kAddressColumn, QString::fromStdString(Print(m_rowTable[row])));
        item->setText(kDataColumn, kUnknown);
        item->setText(2, QString::fromStdString(AccessText(record.GetAccess())));
        item->setText(3, QString::fromStdString(record.GetName()));
        item->setText(4, QString::fromStdString(record.GetFieldTableName()));
    }
}

// Reprints the rows in the current radix. It stops at the shorter of list and table, so a list not
// yet filled does no harm.
void CRegMapPropPage::RefreshListData(bool onlyKnown)
{
    QTreeWidget* list = List();
    if (!list)
        return;
    for (int row = 0; row < list->topLevelItemCount() && row < static_cast<int>(m_rowTable.size()); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const int reg = m_rowTable[row] & 0xFF;
        item->setText(kAddressColumn, QString::fromStdString(Print(reg)));
        // With onlyKnown a cell that shows "-" stays so; printing m_data there would pass off a
        // byte nobody has read as a register value.
        if (!onlyKnown || item->text(kDataColumn) != kUnknown)
            item->setText(kDataColumn, QString::fromStdString(Print(m_data[reg])));
    }
}

void CRegMapPropPage::ShowReadRows(const CDataXfer::ReadMarks& read)
{
    // Rows whose register was not marked keep the text they had, whether an older byte or "-".
    for (int row = 0; row < static_cast<int>(m_rowTable.size()); ++row) {
        const int reg = m_rowTable[row] & 0xFF;
        if (read[reg])
            SetRowData(row, m_data[reg]);
    }
}

// A row of -1, or one past the end, is ignored, so callers can pass on the result of GetRegListPos
// unchecked.
void CRegMapPropPage::SetRowData(int row, BYTE value)
{
    QTreeWidget* list = List();
    QTreeWidgetItem* item = list && row >= 0 ? list->topLevelItem(row) : nullptr;
    const QString text = QString::fromStdString(Print(value));
    // A text that stands already is not set again: the list repaints
    // nothing for it.
    if (item && item->text(kDataColumn) != text)
        item->setText(kDataColumn, text);
}

int CRegMapPropPage::TopRow() const
{
    QTreeWidget* list = List();
    if (!list)
        return 0;
    // Asks for the item just inside the upper left corner. An empty list has none there, and row 0
    // is returned.
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void CRegMapPropPage::ScrollListToRow(int row)
{
    QTreeWidget* list = List();
    if (QTreeWidgetItem* item = list && row >= 0 ? list->topLevelItem(row) : nullptr)
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// ---------------------------------------------------------------- numbers

std::string CRegMapPropPage::Print(int value) const
{
    char text[16];
    // Pads to the width of a byte in each radix: 10 becomes "0A" in hexadecimal and "010" in
    // decimal.
    if (m_radix == 1)
        std::snprintf(text, sizeof text, "%2.2X", static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, "%3.3d", value);
    return text;
}

// Parses an unsigned number of one to eight digits. Signs, blanks and other characters make it
// fail, and *value is then left untouched. Whether the number fits a byte is for the caller to
// check.
bool CRegMapPropPage::Scan(const std::string& text, bool hex, int* value)
{
    if (text.empty() || text.size() > 8)
        return false;
    long result = 0;
    for (char c : text) {
        // The character tests need an unsigned value; a plain char may be negative for letters
        // outside ASCII.
        const unsigned char u = static_cast<unsigned char>(c);
        int digit = -1;
        if (std::isdigit(u))
            digit = c - '0';
        else if (hex && std::isxdigit(u))
            digit = std::toupper(u) - 'A' + 10;
        if (digit < 0)
            return false;
        // Each digit shifts the earlier ones up by one place: hexadecimal "1F" gives 1, then 1 *
        // 16 + 15 = 31.
        result = result * (hex ? 16 : 10) + digit;
    }
    *value = static_cast<int>(result);
    return true;
}

// True for an empty text too, so the callers deal with emptiness before they ask.
bool CRegMapPropPage::HasOnlyRadixDigits(const std::string& text) const
{
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isdigit(u) || (m_radix == 1 && std::isxdigit(u))))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- entry checks

bool CRegMapPropPage::Reject(const char* message, int id)
{
    // The window holds several boxes: a second line names the one refused.
    Tell(std::string(message) + "\n" + BoxName(id) + ": \"" + GetDlgItemText(id) + "\"");
    GotoDlgCtrl(id);
    // The constant result lets a check report and fail in one return statement.
    return false;
}

// Checks the address and stores it in m_regAddress when it passes; a refused one leaves the member
// alone. With report false it stays silent, for use while the user is still typing. An empty text
// fails without a message in either case.
bool CRegMapPropPage::ValidateAddress(const std::string& text, bool forWrite, bool report)
{
    if (text.empty())
        return false;
    int value = 0;
    if (!HasOnlyRadixDigits(text) || !Scan(text, m_radix == 1, &value))
        return report ? Reject("Invalid address entered", IDC_REGMAP_ADDRESS) : false;
    if (value < 0 || value > 255)
        return report ? Reject("Out of range address entered", IDC_REGMAP_ADDRESS) : false;
    const BYTE access = m_records ? m_records[value].GetAccess() : 0;
    // Refuses a defined register that can be read but not written. Undefined sub-addresses pass,
    // so that registers missing from the records can be written as well.
    if (forWrite && IsRegisterDefined(value) && (access & kRegReadable) && !(access & kRegWritable))
        return report ? Reject("Cannot write to a read-only register.", IDC_REGMAP_ADDRESS) : false;
    m_regAddress = value;
    return true;
}

// An empty text passes and leaves m_dataValue as it was, so a caller that needs a freshly entered
// byte must test for emptiness itself, as OnDataChanged does.
bool CRegMapPropPage::ValidateData(const std::string& text)
{
    if (text.empty())
        return true;
    int value = 0;
    if (!HasOnlyRadixDigits(text) || !Scan(text, m_radix == 1, &value))
        return Reject("Invalid value entered", IDC_REGMAP_DATA);
    // In decimal three digits fit the box, so entries such as "256" get this far and are refused
    // here.
    if (value < 0 || value > 255)
        return Reject("Out of range DATA entered", IDC_REGMAP_DATA);
    m_dataValue = value;
    return true;
}

// Unlike the address and data checks, this one refuses an empty text with a message.
// m_slaveAddress changes only when the entry passes.
bool CRegMapPropPage::ValidateSlaveAddress(const std::string& text)
{
    if (text.empty())
        return Reject("Enter the I2C Slave Address (for writes).", IDC_REGMAP_SLAVE);
    int value = 0;
    if (!HasOnlyRadixDigits(text) || !Scan(text, m_radix == 1, &value))
        return Reject("Invalid I2C device address entered", IDC_REGMAP_SLAVE);
    if (value < 0 || value > 255)
        return Reject("Out of range I2C device address entered", IDC_REGMAP_SLAVE);
    m_slaveAddress = value;
    return true;
}

bool CRegMapPropPage::ValidateAll(bool forWrite)
{
    // The checks run one after the other and stop at the first refusal, so the user sees one
    // message at a time. The slave address matters to generic devices alone.
    if (IsGeneric() && !ValidateSlaveAddress(m_slaveText))
        return false;
    return ValidateAddress(m_addressText, forWrite, true) && ValidateData(m_dataText);
}

// ---------------------------------------------------------------- editing

void CRegMapPropPage::OnRadix(int radix)
{
    if (radix == m_radix)
        return;
    // Remembered so that the list can be scrolled back after the steps below.
    const int top = TopRow();
    UpdateData(true);
    // UpdateData has just transferred the radio buttons into m_radix as well, so the old radix is
    // worked out from the argument and not from the member.
    m_radix = radix;
    // The texts were entered in the other radix.
    const bool wasHex = radix == 0;
    // Reads a text in the old radix and prints it in the new one: hexadecimal "1F" becomes "031".
    // A text that does not parse stays as typed and gives false.
    auto convert = [&](std::string& text, int* value) {
        int parsed = 0;
        if (!Scan(text, wasHex, &parsed))
            return false;
        text = Print(parsed);
        if (value)
            *value = parsed;
        return true;
    };
    convert(m_slaveText, nullptr);
    int address = 0;
    const bool haveAddress = convert(m_addressText, &address);
    int data = 0;
    const bool haveData = convert(m_dataText, &data);
    LoadControls();
    if (haveAddress && address >= 0 && address <= 255)
        SyncAddressSpin(address, false);
    if (haveData)
        SetPos(IDC_REGMAP_DATA_SPIN, data);
    ScrollListToRow(top);
    // Cells without a byte keep their "-"; the addresses are all reprinted.
    RefreshListData(true);
    // A byte needs three digits in decimal and two in hexadecimal. The mask box is left out
    // because it is read as hexadecimal in either radix.
    const int limit = radix == 0 ? 3 : 2;
    for (int id : {IDC_REGMAP_ADDRESS, IDC_REGMAP_DATA, IDC_REGMAP_SLAVE})
        LimitText(id, limit);
}

void CRegMapPropPage::OnAddressChanged()
{
    if (m_loading)
        return;
    // Runs on each edit, so the address is checked without messages; a half-typed entry must not
    // interrupt the user.
    UpdateData(true);
    if (!ValidateAddress(m_addressText, false, false))
        return;
    SyncAddressSpin(m_regAddress, false);
    // The spin moves to a neighbouring register for an undefined address, but the list scrolls
    // just for one that has a row.
    if (IsRegisterDefined(m_regAddress))
        ScrollListToRow(m_device->GetRegListPos(m_regAddress));
}

void CRegMapPropPage::OnDataChanged()
{
    if (m_loading)
        return;
    UpdateData(true);
    // ValidateData accepts an empty text with the earlier value still in m_dataValue; the second
    // test keeps the spin from jumping to that.
    if (ValidateData(m_dataText) && !m_dataText.empty())
        SetPos(IDC_REGMAP_DATA_SPIN, m_dataValue);
}

void CRegMapPropPage::OnSlaveChanged()
{
    if (m_loading)
        return;
    UpdateData(true);
    ValidateSlaveAddress(m_slaveText);
    // The bytes on show were read under the address entered before, so the list is refilled and
    // each data cell goes back to "-".
    FillRegisterList();
}

// Searches first in the asked direction up to the end of the range, then in the other; direction
// counts before distance. With 0x02 and 0x19 defined, 0x18 searched downward gives 0x02. Returns
// -1 when no register is defined.
int CRegMapPropPage::FindNearestDefined(int subAddress, bool upward) const
{
    if (IsRegisterDefined(subAddress))
        return subAddress;
    const int first = upward ? 1 : -1;
    for (int direction : {first, -first})
        for (int sub = subAddress + direction; sub >= 0 && sub <= 255; sub += direction)
            if (IsRegisterDefined(sub))
                return sub;
    return -1;
}

// Sets the spin to the list row of the register found. With registers 0x00, 0x02 and 0x05 in rows
// 0 to 2, address 0x04 searched downward finds 0x02 and gives position 1.
void CRegMapPropPage::SyncAddressSpin(int subAddress, bool upward)
{
    const int reg = FindNearestDefined(subAddress, upward);
    if (reg >= 0 && m_reverseTable[reg] >= 0)
        SetPos(IDC_REGMAP_ADDRESS_SPIN, m_reverseTable[reg]);
}

void CRegMapPropPage::OnSpin(int id, int code, int pos)
{
    if (code != SB_THUMBPOSITION)
        return;
    if (id == IDC_REGMAP_ADDRESS_SPIN) {
        // The position is about to index m_rowTable, which may be shorter than the range of the
        // spin.
        if (pos < 0 || pos >= static_cast<int>(m_rowTable.size()))
            return;
        const int reg = m_rowTable[pos];
        int current = -1;
        // When the box already means this register its text is left alone, so a "5" being typed is
        // not replaced by "05".
        if (reg == (Scan(GetDlgItemText(IDC_REGMAP_ADDRESS), m_radix == 1, &current) ? current : -1))
            return;
        // Written without raising m_loading: OnAddressChanged is meant to run, take over the
        // address and scroll the list.
        SetDlgItemText(IDC_REGMAP_ADDRESS, Print(reg));
        return;
    }
    m_dataValue = pos & 0xFF;
    m_dataText = Print(m_dataValue);
    // Text and value are set already, so the change handler has nothing to add and is muted.
    CLoading loading(m_loading);
    SetDlgItemText(IDC_REGMAP_DATA, m_dataText);
}

void CRegMapPropPage::OnListClicked()
{
    QTreeWidget* list = List();
    QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
    // An item can be current without being selected, for example after a click that took the
    // selection away.
    if (!item || !item->isSelected())
        return;
    const int row = list->indexOfTopLevelItem(item);
    // Fetches the other boxes first, since LoadControls below writes them all back and would undo
    // entries not yet in the members.
    UpdateData(true);
    int address = 0;
    Scan(item->text(kAddressColumn).toStdString(), m_radix == 1, &address);
    m_addressText = Print(address);
    const std::string data = item->text(kDataColumn).toStdString();
    int value = 0;
    // A cell showing "-" gives an empty data box and spin position 0, not a made-up value.
    const bool known = data != kUnknown && Scan(data, m_radix == 1, &value);
    m_dataText = known ? Print(value) : std::string();
    LoadControls();
    SetPos(IDC_REGMAP_ADDRESS_SPIN, row);
    SetPos(IDC_REGMAP_DATA_SPIN, known ? value : 0);
}

// Call this while the progress object still exists. In the loops CRunning ends before the progress
// window does, so m_looping is already false when the closing window activates this one; the flag
// set here lets OnActivate skip that one activation.
void CRegMapPropPage::NoteProgressClosing(const CLoopProgressDlg& progress)
{
    m_progressClosing = progress.WasShown();
}

void CRegMapPropPage::EnableLoopControls(bool enable)
{
    for (int id : {IDC_REGMAP_LOOP_LABEL, IDC_REGMAP_LOOP_RANGE, IDC_REGMAP_LOOP_COUNT})
        EnableDlgItem(id, enable);
}

int CRegMapPropPage::I2CAddressForWrite() const
{
    // Just a generic device takes the address typed in the window; the others pass -1, as
    // WriteGroup does.
    return IsGeneric() ? m_slaveAddress : -1;
}

// ---------------------------------------------------------------- write

bool CRegMapPropPage::CheckLoopCount()
{
    // Checks the m_loopCount that the caller's UpdateData(true) has fetched. PrepareEditCtrl names
    // the box the check is about, and the exception of a failed check becomes a plain false here.
    CDataExchange dx(this, true);
    dx.PrepareEditCtrl(IDC_REGMAP_LOOP_COUNT);
    try {
        DDV_MinMaxInt(&dx, m_loopCount, 1, kMaxLoopCount);
    } catch (const CUserException&) {
        return false; // told, and the box selected
    }
    return true;
}

void CRegMapPropPage::OnWrite()
{
    // Nothing is sent until every entry has passed.
    if (!UpdateData(true) || !CheckLoopCount() || !ValidateAll(true))
        return;
    // Kept in a local because the change handlers also set m_regAddress, and the steps below touch
    // the controls.
    const int reg = m_regAddress;
    m_addressText = Print(reg);
    m_dataText = Print(m_dataValue);
    SyncAddressSpin(reg, false);
    SetPos(IDC_REGMAP_DATA_SPIN, m_dataValue);
    COutcome outcome(m_lastCommandFailed, m_deviceFailuresSeen, m_device->GetI2CAddress());

    DWORD group = 0;
    DWORD first = 0;
    DWORD last = 0;
    // A register that belongs to a group with a known range is written together with it, once,
    // whatever the loop count. All others go through the loop.
    if (IsRegisterDefined(reg) && m_device->GetRegGroup(reg, &group) && m_device->GetGroupRange(group, &first, &last))
        WriteGroup(reg, first, last);
    else
        WriteLooped(reg);
    // Shows the entries in their padded form, so that a typed "5" reads "05" afterwards.
    LoadControls();
}

void CRegMapPropPage::WriteGroup(int reg, DWORD first, DWORD last)
{
    // A register group goes to the chip whole: the others as the chip holds
    // them now, this one with the new value. When the chip does not tell
    // what the others hold, nothing is written.
    std::array<BYTE, 256> bytes = m_data;
    // All reads come before the first write, so a failed read leaves the chip unchanged. The
    // second bound keeps a range reaching past 255 inside the array.
    for (DWORD r = first; r <= last && r < 256; ++r)
        if (m_bank0->ReadBlock(r, 1, &bytes[r], -1, m_device->GetRepeatedStart()) < 0)
            return;
    // Set after the reads, which would otherwise overwrite it with the old byte. For a group 0x10
    // to 0x12 and register 0x11, three bytes are read, the middle one is replaced and all three
    // are written in rising order.
    bytes[reg] = static_cast<BYTE>(m_dataValue);
    for (DWORD r = first; r <= last && r < 256; ++r) {
        // A register whose write failed shows what the chip was read to hold,
        // the written one what it held before.
        if (m_bank0->WriteBlock(r, 1, &bytes[r], -1) < 0 && static_cast<int>(r) == reg)
            continue;
        m_data[r] = bytes[r];
        SetRowData(m_device->GetRegListPos(r), m_data[r]);
    }
}

void CRegMapPropPage::WriteLooped(int reg)
{
    const BYTE value = static_cast<BYTE>(m_dataValue);
    // True once any pass got its byte across; later failures do not take that back.
    bool arrived = false;
    EnableLoopControls(false);
    std::string laterFailures;
    {
        CLoopProgressDlg progress(m_loopCount, m_title);
        CRunning running(m_looping);
        // One report for the loop; the passes go on after a failure the chip
        // answered (a refused byte), not after a held bus or a chip gone.
        CI2CReportRun reports;
        CI2CFailureWatch failures; // the transfers report their own
        // The counter moves on in PassDone's argument, so a pass broken off is not counted: if the
        // bus is held in the third of 5 passes, i is 2 and the report says "stopped at pass 3 of
        // 5".
        for (int i = 0; i < m_loopCount;) {
            reports.SetWhere(LoopStopText(i + 1, m_loopCount));
            if (m_bank0->WriteBlock(static_cast<DWORD>(reg), 1, &value, I2CAddressForWrite()) >= 0)
                arrived = true;
            // A held bus ends the loop: no pass after it is sent or counted.
            // So does a chip that no longer answers, or a worker that did
            // not pause: its one report told it.
            if (reports.BusHeld() || reports.ChipGone() || reports.PauseFailed())
                break;
            if (!progress.PassDone(++i, failures.FailedSinceAsked()))
                break;
        }
        // Fetched while the progress object lives, but told after the loop has ended and the
        // controls are on again.
        laterFailures = progress.LaterFailuresText();
        NoteProgressClosing(progress);
    }
    EnableLoopControls(true);
    if (!laterFailures.empty())
        Tell(laterFailures.c_str());
    // Only a byte the chip took is shown as its value.
    if (!arrived)
        return;
    // Stored for undefined registers too, although they have no row to show it.
    m_data[reg] = value;
    if (IsRegisterDefined(reg))
        SetRowData(m_device->GetRegListPos(reg), value);
}

// ---------------------------------------------------------------- reads

BYTE CRegMapPropPage::WorkOutMask()
{
    BYTE mask = 0xFF;
    // An entry that cannot be used is replaced by FF, which leaves each byte as read, and the
    // command goes on.
    if (!CRegHistogram::ParseMask(m_maskText, &mask)) {
        Tell("Invalid Histogram AND-Mask. Using FF.\n" + BoxName(IDC_REGMAP_MASK) + ": \"" + m_maskText + "\"");
        m_maskText = "FF";
        // Keeps the edit from being taken for the user's own.
        CLoading loading(m_loading);
        SetDlgItemText(IDC_REGMAP_MASK, m_maskText);
        mask = 0xFF;
    }
    return mask;
}

bool CRegMapPropPage::OpenHistogramFile(CFileBuf& file)
{
    // Reports a failure itself, so callers just return.
    if (file.Open(kHistogramFile, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeReplace))
        return true;
    char text[300];
    std::snprintf(text, sizeof text, "Cannot open file %s for writing.", kHistogramFile);
    Tell(text);
    return false;
}

void CRegMapPropPage::OnRead()
{
    if (!UpdateData(true) || !CheckLoopCount() || !ValidateAddress(m_addressText, false, true))
        return;
    const int sub = m_regAddress;
    const bool defined = IsRegisterDefined(sub);
    SyncAddressSpin(sub, false);
    // The device's own address and repeated-start setting apply, unless the device is generic,
    // when both come from the window.
    BYTE address = m_device->GetI2CAddress();
    bool repeatedStart = m_device->GetRepeatedStart();
    if (IsGeneric()) {
        if (!ValidateSlaveAddress(m_slaveText))
            return;
        address = static_cast<BYTE>(m_slaveAddress);
        repeatedStart = m_useRepeatedStart != 0;
    }
    COutcome outcome(m_lastCommandFailed, m_deviceFailuresSeen, m_device->GetI2CAddress());

    CFileBuf file(4096);
    CRegHistogram histogram;
    std::string timeText;
    BYTE mask = 0xFF;
    if (m_histogramEnabled) {
        // Opened ahead of the loop, so a file that cannot be written ends the command before any
        // byte is read.
        if (!OpenHistogramFile(file))
            return;
        timeText = CFileBuf::FormatTime(std::time(nullptr));
        mask = WorkOutMask();
    }

    EnableLoopControls(false);
    CI2CBus& bus = *Ctx().Bus();
    // Only a byte that really came from the chip is shown.
    bool haveByte = false;
    BYTE last = 0;
    bool failed = false;
    {
        CLoopProgressDlg progress(m_loopCount, m_title);
        CRunning running(m_looping);
        CI2CReportRun reports;
        for (int i = 0; i < m_loopCount;) {
            BYTE byte = 0;
            reports.SetWhere(LoopStopText(i + 1, m_loopCount));
            try {
                bus.ReadReg(address, static_cast<DWORD>(sub), &byte, true, repeatedStart);
            } catch (const CUserException& e) {
                // The code the failure carries: another thread's transaction
                // may have changed the bus's last code since.
                const int code = e.GetCode() ? e.GetCode() : bus.GetLastError();
                bus.ReportError(false, address, static_cast<DWORD>(sub), byte, code);
                failed = true;
                // The first failure ends the loop. If it comes in pass 4, the byte of pass 3 is
                // still shown, since last and haveByte keep their values.
                break;
            }
            last = byte;
            haveByte = true;
            // The mask joins values that differ in the ignored bits: with mask F0 the bytes 0x3C
            // and 0x35 both count as 0x30.
            if (m_histogramEnabled)
                histogram.Add(0, byte & mask);
            if (!progress.PassDone(++i))
                break;
        }
        NoteProgressClosing(progress);
    }
    if (m_histogramEnabled) {
        // After a failure the file is closed without any counts. A loop the user stopped early
        // still writes those of the passes done.
        if (!failed) {
            // Sorting must come first: the writer goes through the bins up to the first with count
            // 0, so unsorted ones would cut the output short.
            histogram.Sort(0);
            histogram.WriteSingle(file, timeText);
        }
        file.Close();
    }

    EnableLoopControls(true);
    if (haveByte) {
        m_dataValue = last;
        m_dataText = Print(last);
        SetPos(IDC_REGMAP_DATA_SPIN, last);
        m_data[sub] = last;
        if (defined)
            SetRowData(m_device->GetRegListPos(sub), last);
    }
    LoadControls();
}

// Makes one pass over the readable registers. Just the bytes marked as read enter m_data and the
// histogram, so a pass stopped or failed halfway leaves the other registers with their earlier
// values.
void CRegMapPropPage::ReadAllRegisters(bool repeatedStart, CRegHistogram* histogram, BYTE mask,
                                       CDataXfer::ReadMarks& read)
{
    std::array<BYTE, CDataXfer::kMaxRegisters> bytes{};
    CDataXfer::ReadMarks pass;
    // The read ends between two runs when the user stops it.
    m_bank0->ReadRegsToBuffer(kBankDirect, bytes.data(), CDataXfer::kOpReadable, repeatedStart, &pass, true);
    for (size_t reg = 0; reg < m_data.size(); ++reg)
        if (pass[reg])
            m_data[reg] = bytes[reg];
    // Collects the marks of all passes: a register read in any one of them is shown at the end.
    read |= pass;
    if (histogram)
        for (int row = 0; row < static_cast<int>(m_rowTable.size()); ++row) {
            // The histogram is kept by list row, not by sub-address, so that its rows match the
            // register list handed to WriteAll.
            const int reg = m_rowTable[row] & 0xFF;
            if (pass[reg])
                histogram->Add(row, m_data[reg] & mask);
        }
}

void CRegMapPropPage::OnReadAll()
{
    ReadAll(false);
}

void CRegMapPropPage::ReadAll(bool refreshOnly)
{
    // A refresh reads once, whatever the loop count says, and takes nothing
    // from the boxes nor puts anything into them: what the user typed stays.
    if (!refreshOnly) {
        if (!UpdateData(true) || !CheckLoopCount())
            return;
        // Members and spins are reset before LoadControls, so the boxes end up empty even if
        // moving a spin has put a number in one.
        m_addressText.clear();
        m_dataText.clear();
        SetPos(IDC_REGMAP_ADDRESS_SPIN, 0);
        SetPos(IDC_REGMAP_DATA_SPIN, 0);
        LoadControls();
    }

    const int rows = static_cast<int>(m_rowTable.size());
    const int passes = refreshOnly ? 1 : m_loopCount;
    CFileBuf file(4096);
    std::unique_ptr<CRegHistogram> histogram;
    BYTE mask = 0xFF;
    if (m_histogramEnabled && !refreshOnly) {
        // One row of 256 bins for each list row, so any row and byte fit: row 3 with value 5 is
        // bin 3 * 256 + 5 = 773.
        histogram = std::make_unique<CRegHistogram>(rows);
        if (!OpenHistogramFile(file))
            return;
        mask = WorkOutMask();
    }

    EnableLoopControls(false);
    // Declared outside the loop's block, so it takes stock after the report run and the progress
    // window have ended.
    COutcome outcome(m_lastCommandFailed, m_deviceFailuresSeen, m_device->GetI2CAddress());
    const bool repeatedStart = IsGeneric() ? m_useRepeatedStart != 0 : m_device->GetRepeatedStart();
    // The list shows the bytes once, after the last pass: refilling it on
    // every pass would cost far more than the bus does.
    CDataXfer::ReadMarks read;
    std::string laterFailures;
    {
        CLoopProgressDlg progress(passes, m_title);
        CRunning running(m_looping);
        // One report for all blocks of all passes; the passes go on after a
        // failure the chip answered, not after a held bus or a chip gone.
        CI2CReportRun reports;
        CI2CFailureWatch failures; // the transfers report their own
        for (int pass = 0; pass < passes;) {
            reports.SetWhere(LoopStopText(pass + 1, passes));
            ReadAllRegisters(repeatedStart, histogram.get(), mask, read);
            // A held bus ends the loop: no pass after it is sent or counted.
            // So does a chip that no longer answers, or a worker that did
            // not pause: its one report told it.
            if (reports.BusHeld() || reports.ChipGone() || reports.PauseFailed())
                break;
            if (!progress.PassDone(++pass, failures.FailedSinceAsked()))
                break;
        }
        laterFailures = progress.LaterFailuresText();
        NoteProgressClosing(progress);
    }
    if (histogram) {
        // Written even when passes failed, unlike in OnRead, because ReadAllRegisters counted
        // nothing but bytes that arrived.
        histogram->SortAll();
        std::vector<DWORD> registers(m_rowTable.begin(), m_rowTable.end());
        histogram->WriteAll(file, registers);
        file.Close();
    }
    EnableLoopControls(true);
    ShowReadRows(read);
    // Brings a mask corrected by WorkOutMask and the emptied boxes into view; a refresh must not
    // touch what the user is typing.
    if (!refreshOnly)
        LoadControls();
    if (!laterFailures.empty())
        Tell(laterFailures.c_str());
}

// ---------------------------------------------------------------- factory

void InstallRegMapWindows(CLumbraView* view)
{
    // The factory keeps a copy of the view pointer, so the view has to exist for as long as
    // windows may be made. Each call gives a new page, owned by whoever asked for it.
    SetRegMapWindowFactory([view](CDevice& device) { return std::make_unique<CRegMapPropPage>(&device, view); });
}
