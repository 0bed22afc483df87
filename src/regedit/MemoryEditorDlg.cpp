/*
 * Shows one page of a device's memory as hexadecimal cells and moves it to and from the chip
 * through a CDeviceManager. Choosing a range sets the page's geometry (m_baseAddress, m_rowStep,
 * m_pageBytes, m_rowsInUse), which labelling, reading and writing then share. A read fills
 * m_buffer and, from it, the cells; an apply takes the cell texts back into m_buffer and sends
 * them. The address mode picks one of three transfer shapes, and the read and write branches must
 * stay matched. m_typed, which the m_loading count shields from the window's own settings, decides
 * whether OK sends anything.
 */
#include "regedit/MemoryEditorDlg.h"

#include "common/Util.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "regedit/Loading.h"
#include "regedit/RangeBaseAddress.h"
#include "regedit/RegMapPropPage.h"
#include "res/EditorIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/ToolWindow.h"

#include <QLineEdit>
#include <QString>

#include <cstdio>

namespace {

constexpr DWORD kPageStep = 128;      // bytes of a wide page
constexpr DWORD kWordPageStep = 64;   // words of a data-memory or hardware-register page
constexpr DWORD kAfeBase = 0x400;
constexpr int kAfeCells = 20;         // ten words
constexpr DWORD kSkippedWord = 0x23F; // never written by Apply

int CellId(int cell)
{
    // The cells' control ids must run on without a gap from IDC_MEM_FIRST_CELL, in cell order;
    // BoxName subtracts the same start to get back from an id to its cell.
    return IDC_MEM_FIRST_CELL + cell;
}

std::string Hex(const char* format, unsigned long value)
{
    // A DWORD needs at most eight digits and the end mark, so it fits; snprintf would cut a longer
    // text rather than overrun.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// The device must not be null, since its identity is copied here for later transfers. The pointer
// is kept too, for the range list and the base lookup, so the device must still exist whenever the
// window is set up or its range changes. The view and the owner may be null.
CMemoryEditorDlg::CMemoryEditorDlg(DWORD addrMode, CDevice* device, CLumbraView* view, CRegMapPropPage* owner,
                                   const std::string& title)
    : CDialog(IDD_MEMORY_EDITOR), m_addrMode(addrMode), m_chipNumber(device->GetChipNumber()),
      m_familyCode(device->GetFamily()), m_i2cAddress(device->GetI2CAddress()),
      m_deviceIndex(device->GetDeviceIndex()), m_title(title), m_device(device), m_view(view), m_owner(owner)
{
    OnSelChange(IDC_EDIT_RANGE, [this] { OnSelectorChange(); });
    OnClicked(IDC_MEM_READ_ALL, [this] { OnReadAll(); });
    OnClicked(IDC_MEM_PAGE_UP, [this] { OnPageUp(); });
    OnClicked(IDC_MEM_PAGE_DOWN, [this] { OnPageDown(); });
    OnClicked(IDC_MEM_ENTER, [this] { OnEnter(); });
    OnClicked(IDC_MEM_APPLY, [this] { Apply(); });
    for (int cell = 0; cell < kCells; ++cell)
        OnEditChange(CellId(cell), [this] { OnCellEdited(); });
}

// A manager set through UseDeviceManager wins, then the view given at construction, then the
// current view. The result can be null, and callers check for it.
CDeviceManager* CMemoryEditorDlg::Manager() const
{
    if (m_manager != nullptr)
        return m_manager;
    CLumbraView* view = m_view != nullptr ? m_view : CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

bool CMemoryEditorDlg::CreateModeless()
{
    return OpenToolWindow(*this, m_title, m_windowId);
}

bool CMemoryEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_EDIT_RANGE_LABEL, m_addrMode == 4 ? "Base Address Selector" : "Address Range");
    ResetContent(IDC_EDIT_RANGE);
    for (const CRangeEntry& entry : GetRangeList(m_addrMode, m_familyCode, m_chipNumber, m_device->HasWideIndirect()))
        AddString(IDC_EDIT_RANGE, entry.text);
    // m_selection outlives the window's controls, so a window created again starts on the range
    // last chosen.
    SetCurSel(IDC_EDIT_RANGE, m_selection);
    for (int id : {IDC_MEM_ENTER, IDC_EDIT_BASE, IDC_EDIT_BASE_LABEL})
        ShowDlgItem(id, m_addrMode == 4);
    LimitText(IDC_EDIT_BASE, 8);
    CMemoryGrid::Parts parts{};
    parts.headers = {GetDlgItem(IDC_MEM_HEADER1), GetDlgItem(IDC_MEM_HEADER2)};
    for (int row = 0; row < kRows; ++row)
        parts.rowLabels[static_cast<std::size_t>(row)] = GetDlgItem(IDC_MEM_ROW_LABEL[row]);
    for (int cell = 0; cell < kCells; ++cell) {
        LimitText(CellId(cell), 2);
        parts.cells[static_cast<std::size_t>(cell)] = Controls().As<QLineEdit>(CellId(cell));
    }
    m_grid.Arrange(Window(), parts);
    // Must follow Arrange: ShowHeadings passes over headings that do not exist yet, so an earlier
    // call would leave both kinds of heading unsorted for this page.
    OnSelectorChange();
    SetWindowText(m_title);
    return true;
}

void CMemoryEditorDlg::ShowBase()
{
    // The text is remembered so that BaseTextIsHex can tell an untouched box from one typed over.
    m_baseText = Hex("%lX", m_baseAddress);
    SetDlgItemText(IDC_EDIT_BASE, m_baseText);
}

// Needs m_baseAddress, m_rowStep and m_rowsInUse set first. With base 0x240 and a step of 8 the
// rows read 240, 248, 250 and so on to 278.
void CMemoryEditorDlg::SetRowLabels()
{
    DWORD address = m_baseAddress == kAfeBase ? 0 : m_baseAddress;
    for (int row = 0; row < kRows; ++row) {
        const bool used = row < m_rowsInUse;
        ShowDlgItem(IDC_MEM_ROW_LABEL[row], used);
        if (!used)
            continue;
        SetDlgItemText(IDC_MEM_ROW_LABEL[row], Hex("%lX", address));
        // Kept for DescribeCell, so that a message names a row exactly as its label does.
        m_rowAddresses[static_cast<std::size_t>(row)] = address;
        address += m_rowStep;
    }
}

void CMemoryEditorDlg::ClearCells()
{
    // Setting a text can fire OnCellEdited; while this object lives, that handler leaves m_typed
    // alone.
    CLoading loading(m_loading);
    // The zeros are filler, not data: TakeCells judges by the cell's text whether it holds a byte.
    m_buffer.fill(0);
    for (int cell = 0; cell < kCells; ++cell)
        SetDlgItemText(CellId(cell), "");
    m_typed = false;
}

void CMemoryEditorDlg::ShowCells()
{
    CLoading loading(m_loading);
    for (int cell = 0; cell < m_pageBytes; ++cell)
        SetDlgItemText(CellId(cell), Hex("%2.2X", m_buffer[static_cast<std::size_t>(cell)]));
    m_typed = false;
}

void CMemoryEditorDlg::OnCellEdited()
{
    if (m_loading == 0)
        m_typed = true;
}

// Resets the geometry to a full page of bytes and then narrows it for word ranges, so nothing of
// the former range remains. It reads nothing: the cells stay empty until a read.
void CMemoryEditorDlg::OnSelectorChange()
{
    m_selection = GetCurSel(IDC_EDIT_RANGE);
    m_rowsInUse = kRows;
    m_pageBytes = kCells;
    m_rowStep = 16;
    m_baseAddress = GetRangeBaseAddress(m_selection, 0, m_familyCode, m_chipNumber, m_device);
    ShowBase();
    bool pageUp = true;
    bool pageDown = true;
    m_firstPageBase = 0;
    m_lastPageBase = 0;
    if (m_addrMode == 2) {
        pageUp = false;
        pageDown = m_selection == 1 || m_selection == 2;
        if (m_selection == 1 || m_selection == 2) {
            m_rowStep = 8;
            m_firstPageBase = m_selection == 1 ? 0x200 : 0x300;
            // Four pages of 64 words: for selection 1 they start at 0x200, 0x240, 0x280 and 0x2C0,
            // the last being 0x200 + 3 * 64.
            m_lastPageBase = m_firstPageBase + 3 * kWordPageStep;
        } else if (m_selection == 3) {
            m_rowStep = 8;
            m_pageBytes = kAfeCells;
            // Ten words at eight to a row fill the first row and two word columns of the second,
            // which are cells 16 to 19.
            m_rowsInUse = 2;
        }
    }
    EnableDlgItem(IDC_MEM_PAGE_UP, pageUp);
    EnableDlgItem(IDC_MEM_PAGE_DOWN, pageDown);
    for (int cell = 0; cell < kCells; ++cell)
        ShowDlgItem(CellId(cell), cell < m_pageBytes);
    const bool secondHeader = !(m_addrMode == 2 && m_selection == 3);
    ShowDlgItem(IDC_MEM_HEADER2, secondHeader);
    m_grid.ShowHeadings(m_rowStep != 16, {true, secondHeader});
    ClearCells();
    SetRowLabels();
}

void CMemoryEditorDlg::OnReadAll()
{
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return;
    // The device reports a read that failed; the first one ends the page.
    bool read = true;
    // Bytes gather here first, so m_buffer never holds half of a new page.
    std::array<BYTE, kCells> bytes{};
    if (m_addrMode == 4) {
        read = manager->ReadIndirect(m_deviceIndex, 0, kCells, bytes.data(), m_i2cAddress, m_baseAddress, true,
                                     CDevice::kNoExtra);
    } else if (WordPages()) {
        // Two cells make one word, so the device offset is half the cell number: cells 10 and 11
        // come from word 5 of the page.
        for (int i = 0; i < m_pageBytes && read; i += 2)
            read = manager->ReadIndirect(m_deviceIndex, static_cast<BYTE>(i / 2), 2, bytes.data() + i, m_i2cAddress,
                                         m_baseAddress, true, CDevice::kNoExtra);
    } else {
        // Here each cell has an address of its own, yet a transfer carries two bytes; the first is
        // the cell's and the second is dropped.
        for (int i = 0; i < m_pageBytes && read; ++i) {
            BYTE word[2] = {};
            read = manager->ReadIndirect(m_deviceIndex, static_cast<BYTE>(i), 2, word, m_i2cAddress, m_baseAddress,
                                         true, CDevice::kNoExtra);
            bytes[static_cast<std::size_t>(i)] = word[0];
        }
    }
    // No cell shows a byte the chip did not send.
    if (!read) {
        // A failure part way through also discards the bytes read before it and whatever the user
        // had typed.
        ClearCells();
        return;
    }
    m_buffer = bytes;
    ShowCells();
}

std::string CMemoryEditorDlg::DescribeCell(int cell) const
{
    // As the window labels it: the row by its address, the column by its
    // heading; a word's two cells hold its high byte on the left.
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    const std::string rowText = Hex("%lX", m_rowAddresses[static_cast<std::size_t>(row)]);
    if (m_rowStep == kColumns)
        return "row " + rowText + ", column " + Hex("%lX", static_cast<unsigned long>(column));
    return "row " + rowText + ", column " + Hex("%lX", static_cast<unsigned long>(column / 2)) +
           (column % 2 != 0 ? " (high byte)" : " (low byte)");
}

std::string CMemoryEditorDlg::BoxName(int id) const
{
    const int cell = id - CellId(0);
    return cell >= 0 && cell < kCells ? DescribeCell(cell) : CDialog::BoxName(id);
}

bool CMemoryEditorDlg::TakeCells(std::array<bool, kCells>& held)
{
    // Works on copies and commits them after the loop, so a refused cell leaves both m_buffer and
    // the caller's array as they were.
    std::array<BYTE, kCells> bytes = m_buffer;
    std::array<bool, kCells> holds{};
    for (int cell = 0; cell < m_pageBytes; ++cell) {
        std::string text = GetDlgItemText(CellId(cell));
        // An empty cell holds no byte: not one of the chip's, not one typed.
        if (text.empty())
            continue;
        DWORD value = 0;
        if (!CUtil::ValidateHexByte(text, Controls().As<QLineEdit>(CellId(cell)), value, DescribeCell(cell)))
            return false;
        bytes[static_cast<std::size_t>(cell)] = static_cast<BYTE>(value);
        holds[static_cast<std::size_t>(cell)] = true;
    }
    m_buffer = bytes;
    held = holds;
    return true;
}

// Returns false only for a cell that is no hexadecimal byte. A refused write returns true but
// leaves m_typed set, so a later OK tries again.
bool CMemoryEditorDlg::Apply()
{
    std::array<bool, kCells> held{};
    if (!TakeCells(held))
        return false;
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return true;
    // What was typed has gone to the chip; OK has nothing more to send.
    if (WriteCells(*manager, held))
        m_typed = false;
    return true;
}

bool CMemoryEditorDlg::WriteCells(CDeviceManager& manager, const std::array<bool, kCells>& held)
{
    // The device reports a write that failed; the first one ends the page.
    bool taken = true;
    const auto holds = [&held](int cell) { return held[static_cast<std::size_t>(cell)]; };
    if (m_addrMode == 4) {
        // Each run of cells that hold a byte is one write: a whole page is
        // one write of 128 bytes.
        for (int start = 0; start < m_pageBytes && taken;) {
            int end = start;
            while (end < m_pageBytes && holds(end))
                ++end;
            if (end > start)
                taken = manager.WriteIndirect(m_deviceIndex, static_cast<BYTE>(start), static_cast<WORD>(end - start),
                                              m_buffer.data() + start, m_i2cAddress, m_baseAddress, true,
                                              CDevice::kNoExtra);
            // Cell end is empty or past the page, so the search resumes after it. With cells 0 to
            // 4 and 8 filled, five bytes go out at offset 0, then one byte at offset 8.
            start = end + 1;
        }
    } else if (WordPages()) {
        std::string halfWords;
        for (int i = 0; i < m_pageBytes && taken; i += 2) {
            const DWORD address = m_baseAddress + static_cast<DWORD>(i / 2);
            // The skipped word is the last of the page at 0x200 (0x200 + 63). It is tested before
            // the half-word check, so it is not listed in the message either.
            if (address == kSkippedWord || (!holds(i) && !holds(i + 1)))
                continue;
            // Half a word is no word: its other byte would be a guess.
            if (!holds(i) || !holds(i + 1)) {
                halfWords += (halfWords.empty() ? "" : " ") + Hex("%lX", address);
                continue;
            }
            taken = manager.WriteIndirect(m_deviceIndex, static_cast<BYTE>(i / 2), 2, m_buffer.data() + i,
                                          m_i2cAddress, m_baseAddress, true, CDevice::kNoExtra);
        }
        // When a write fails, the loop ends early and this names just the half words met before
        // that point.
        if (!halfWords.empty())
            Ctx().Ui().MessageBox("Words not written (one byte was not read): " + halfWords, MsgIcon::Exclamation);
    } else {
        for (int i = 0; i < m_pageBytes && taken; ++i) {
            if (!holds(i))
                continue;
            // Mirrors the byte-wise read: the cell's byte goes first and the second byte of the
            // transfer is zero.
            const BYTE word[2] = {m_buffer[static_cast<std::size_t>(i)], 0};
            taken = manager.WriteIndirect(m_deviceIndex, static_cast<BYTE>(i), 2, word, m_i2cAddress, m_baseAddress,
                                          true, CDevice::kNoExtra);
        }
    }
    return taken;
}

// Callers set m_rowStep first, because the labels depend on it. A read that succeeds replaces
// typed bytes not yet applied.
void CMemoryEditorDlg::ShowPage(DWORD base)
{
    m_baseAddress = base;
    ShowBase();
    SetRowLabels();
    OnReadAll();
}

bool CMemoryEditorDlg::BaseTextIsHex()
{
    // The pages turn from the page shown; a base typed over it that is no
    // hex number is told before the typing is lost.
    std::string text = GetDlgItemText(IDC_EDIT_BASE);
    DWORD value = 0;
    return text == m_baseText ||
           CUtil::ValidateHexDword(text, Controls().As<QLineEdit>(IDC_EDIT_BASE), value, {}, BoxName(IDC_EDIT_BASE));
}

void CMemoryEditorDlg::OnPageUp()
{
    if (!BaseTextIsHex())
        return;
    m_rowStep = 16;
    if (m_addrMode == 4) {
        // The first page has no page above it.
        if (m_baseAddress < kPageStep)
            return;
        ShowPage(m_baseAddress - kPageStep);
        return;
    }
    if (!WordPages() || m_selection > 2)
        return;
    m_rowStep = 8;
    const DWORD next = m_baseAddress - kWordPageStep;
    // The first test guards against wrap-around: below 64 the unsigned subtraction would give a
    // huge address that passes the second test.
    if (m_baseAddress >= kWordPageStep && next >= m_firstPageBase)
        ShowPage(next);
    // From 0x240 in the range starting at 0x200, next is 0x200: that page is shown, Page Up goes
    // grey and Page Down stays usable.
    EnableDlgItem(IDC_MEM_PAGE_UP, next > m_firstPageBase && m_baseAddress >= kWordPageStep);
    EnableDlgItem(IDC_MEM_PAGE_DOWN, !(next >= m_lastPageBase));
}

void CMemoryEditorDlg::OnPageDown()
{
    if (!BaseTextIsHex())
        return;
    m_selection = GetCurSel(IDC_EDIT_RANGE);
    m_rowStep = 16;
    if (m_addrMode == 4) {
        // Keeps the sum from wrapping to low addresses: 0xFFFFFF7F is the highest base that can
        // still move down by 128.
        if (m_baseAddress > 0xFFFFFFFF - kPageStep)
            return; // the last page has none below it
        ShowPage(m_baseAddress + kPageStep);
        return;
    }
    if (!WordPages() || m_selection > 2)
        return;
    m_rowStep = 8;
    const DWORD next = m_baseAddress + kWordPageStep;
    if (next <= m_lastPageBase)
        ShowPage(next);
    EnableDlgItem(IDC_MEM_PAGE_DOWN, !(next >= m_lastPageBase));
    EnableDlgItem(IDC_MEM_PAGE_UP, next > m_firstPageBase);
}

void CMemoryEditorDlg::OnEnter()
{
    std::string text = GetDlgItemText(IDC_EDIT_BASE);
    DWORD value = 0;
    if (!CUtil::ValidateHexDword(text, Controls().As<QLineEdit>(IDC_EDIT_BASE), value, {}, BoxName(IDC_EDIT_BASE)))
        return;
    // Rounds down to the start of a row, so that the column headings match the low digit of the
    // address: in mode 4, 12345 becomes 12340.
    m_baseAddress = value & ~DWORD{m_addrMode == 4 ? 0x0Fu : 0x07u};
    ShowBase();
    // The old bytes belong to another address and must not be applied at the new one. Unlike
    // ShowPage, this does not read the chip.
    ClearCells();
    SetRowLabels();
}

void CMemoryEditorDlg::Close()
{
    if (m_owner != nullptr && m_owner->IsOpen())
        m_owner->EnableMemoryButton();
    DestroyWindow();
    // The window leaves the frame's list, and its id is dropped, only once it is really gone.
    if (!IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get())
            frame->RemoveWindow(m_windowId);
        m_windowId = -1;
    }
}

void CMemoryEditorDlg::OnOK()
{
    // Nothing typed: nothing to apply. A cell that is no byte keeps the
    // window open with nothing written.
    if (!m_typed || Apply())
        Close();
}

void CMemoryEditorDlg::OnCancel()
{
    Close();
}
