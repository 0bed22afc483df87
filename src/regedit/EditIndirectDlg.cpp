/*
 * Runs the window that reads and writes a device's indirect registers by hand. Edits, spins and
 * the range list keep the member values in step while the user works, and a nonzero m_loading
 * keeps the edit handlers from reacting to text the code sets itself. Read and Write first pull
 * the controls into members with UpdateData, then parse the hex texts with the Take methods, and
 * only then go to the device manager in a loop. A read may also count its masked values and write
 * them to a file. The address mode, 2 or 4, decides how many data bytes count and where the base
 * address comes from.
 */
#include "regedit/EditIndirectDlg.h"

#include "cmdfile/OpenFileInTextEditor.h"
#include "common/DataExchange.h"
#include "common/FileBuf.h"
#include "common/ScrollCodes.h"
#include "common/Util.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CReportRun.h"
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

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int kDataEdits[4] = {IDC_IND_DATA0, IDC_IND_DATA1, IDC_IND_DATA2, IDC_IND_DATA3};
constexpr int kDataSpins[4] = {IDC_IND_DATA0_SPIN, IDC_IND_DATA1_SPIN, IDC_IND_DATA2_SPIN, IDC_IND_DATA3_SPIN};
constexpr int kDataLabels[4] = {IDC_IND_DATA0_LABEL, IDC_IND_DATA1_LABEL, IDC_IND_DATA2_LABEL, IDC_IND_DATA3_LABEL};
// Bytes moved by one spin step on chips with wide addresses.
constexpr int kOffsetStep = 4;

// Two upper-case digits of the low byte: 5 gives "05" and 0x1FF gives "FF".
std::string Hex2(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%2.2X", value & 0xFF);
    return text;
}

} // namespace

// The chip number, family, bus address and index are copied from the device here, while m_device
// itself stays in use for the range list, the base address and the wide-address test. The device
// must therefore outlive the window's use of it.
CEditIndirectDlg::CEditIndirectDlg(DWORD addrMode, CDevice* device, CLumbraView* view, CRegMapPropPage* owner,
                                   const std::string& title)
    : CDialog(IDD_EDIT_INDIRECT), m_chipNumber(device->GetChipNumber()), m_title(title), m_owner(owner),
      m_familyCode(device->GetFamily()), m_device(device), m_view(view), m_i2cAddress(device->GetI2CAddress()),
      m_deviceIndex(device->GetDeviceIndex()), m_addrMode(addrMode)
{
    OnClicked(IDC_IND_READ, [this] { OnRead(); });
    OnClicked(IDC_IND_WRITE, [this] { OnWrite(); });
    OnClicked(IDC_IND_CLOSE, [this] { OnClose(); });
    OnClicked(IDC_IND_SHOW, [this] { OpenFileInTextEditor(m_histogramFile); });
    OnSelChange(IDC_EDIT_RANGE, [this] { OnSelectorChange(); });
    // The spin's id is captured by value, so one handler can tell the five spins apart.
    for (int spin : {IDC_IND_OFFSET_SPIN, IDC_IND_DATA0_SPIN, IDC_IND_DATA1_SPIN, IDC_IND_DATA2_SPIN,
                     IDC_IND_DATA3_SPIN})
        OnScroll(spin, [this, spin](int code, int pos) { OnSpin(spin, code, pos); });
    OnEditChange(IDC_IND_OFFSET, [this] { OnByteEditChanged(IDC_IND_OFFSET, IDC_IND_OFFSET_SPIN); });
    for (int i = 0; i < 4; ++i)
        OnEditChange(kDataEdits[i], [this, i] { OnByteEditChanged(kDataEdits[i], kDataSpins[i]); });
    OnEditChange(IDC_EDIT_BASE, [this] { OnBaseEditChanged(); });
}

// A manager set with UseDeviceManager wins, then the one of the view given at construction, then
// that of the current view. The result can be null, and Read and Write then return without
// touching the bus.
CDeviceManager* CEditIndirectDlg::Manager() const
{
    if (m_manager != nullptr)
        return m_manager;
    CLumbraView* view = m_view != nullptr ? m_view : CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

bool CEditIndirectDlg::CreateModeless()
{
    return OpenToolWindow(*this, m_title, m_windowId);
}

// Hex fields travel as plain text and are parsed later by the Take methods, so their errors can
// name the box. Only the loop count is converted and range-checked here, to 1 through 999.
void CEditIndirectDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_IND_OFFSET, m_offsetText);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, kDataEdits[i], m_dataText[static_cast<std::size_t>(i)]);
    DDX_Text(pDX, IDC_EDIT_BASE, m_baseText);
    DDX_Text(pDX, IDC_IND_LOOP_COUNT, m_loopCount);
    DDV_MinMaxInt(pDX, m_loopCount, 1, kMaxLoopCount);
    DDX_Check(pDX, IDC_IND_HISTOGRAM, m_histogramEnabled);
    DDX_Text(pDX, IDC_IND_MASK, m_maskText);
}

bool CEditIndirectDlg::OnInitDialog()
{
    // Held for the whole set-up, so that filling the edits does not run their change handlers on
    // half-built contents.
    CLoading loading(m_loading);
    CDialog::OnInitDialog();
    for (int spin : {IDC_IND_OFFSET_SPIN, IDC_IND_DATA0_SPIN, IDC_IND_DATA1_SPIN, IDC_IND_DATA2_SPIN,
                     IDC_IND_DATA3_SPIN}) {
        SetRange(spin, 0, 255);
        SetPos(spin, 0);
    }
    // Two hex digits make a byte; the base address and the mask below get eight, a full double
    // word.
    LimitText(IDC_IND_OFFSET, 2);
    for (int edit : kDataEdits)
        LimitText(edit, 2);
    LimitText(IDC_EDIT_BASE, 8);
    LimitText(IDC_IND_MASK, 8);
    SetWindowText(m_title);
    // Mode 4 shows all four data bytes and an editable base address. Mode 2 labels two bytes as
    // LSB and MSB and hides the rest together with the base box, because its base comes from the
    // selected range alone.
    if (m_addrMode == 4) {
        SetDlgItemText(IDC_EDIT_RANGE_LABEL, "Base Address Selector");
        for (int i = 0; i < 4; ++i) {
            ShowDlgItem(kDataEdits[i], true);
            ShowDlgItem(kDataSpins[i], true);
            SetDlgItemText(kDataLabels[i], "");
        }
    } else if (m_addrMode == 2) {
        SetDlgItemText(IDC_EDIT_RANGE_LABEL, "Address Range");
        SetDlgItemText(IDC_IND_DATA0_LABEL, "LSB");
        SetDlgItemText(IDC_IND_DATA1_LABEL, "MSB");
        SetDlgItemText(IDC_IND_DATA2_LABEL, "");
        SetDlgItemText(IDC_IND_DATA3_LABEL, "");
        for (int id : {IDC_IND_DATA2, IDC_IND_DATA3, IDC_IND_DATA2_SPIN, IDC_IND_DATA3_SPIN, IDC_EDIT_BASE,
                       IDC_EDIT_BASE_LABEL, IDC_IND_DATA_ARROW, IDC_IND_NOTE1, IDC_IND_NOTE2, IDC_IND_NOTE3})
            ShowDlgItem(id, false);
    }
    ResetContent(IDC_EDIT_RANGE);
    for (const CRangeEntry& entry : GetRangeList(m_addrMode, m_familyCode, m_chipNumber, m_device->HasWideIndirect()))
        AddString(IDC_EDIT_RANGE, entry.text);
    // The list must be filled before this selection, which starts at index 2. OnSelectorChange
    // then reads the selection back and, in mode 4, fills in the base address that belongs to it.
    SetCurSel(IDC_EDIT_RANGE, m_selection);
    OnSelectorChange();
    return true;
}

void CEditIndirectDlg::SetEditText(int id, const std::string& text)
{
    CLoading loading(m_loading);
    SetDlgItemText(id, text);
}

void CEditIndirectDlg::OnSelectorChange()
{
    m_selection = GetCurSel(IDC_EDIT_RANGE);
    // Other modes have no base box to fill; TakeBase looks the address up from m_selection when a
    // transfer needs it.
    if (m_addrMode != 4)
        return;
    // Choosing an entry replaces a base address typed earlier.
    m_baseAddress = GetRangeBaseAddress(m_selection, 0, m_familyCode, m_chipNumber, m_device);
    char text[16];
    std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(m_baseAddress));
    m_baseText = text;
    SetEditText(IDC_EDIT_BASE, m_baseText);
}

void CEditIndirectDlg::OnSpin(int id, int code, int pos)
{
    // Other scroll codes are ignored, so a value changes only on a reported position.
    if (code != SB_THUMBPOSITION)
        return;
    if (id == IDC_IND_OFFSET_SPIN) {
        int position = pos;
        if (m_device->HasWideIndirect()) {
            // Wide addresses move a whole word at a time.
            position = m_offset;
            // Only the direction of pos counts. From 0x10, a report of 0x11 moves to 0x14 and one
            // of 0x0F to 0x0C. At 0xFC a step up stays put, as does a step down from below 4, so
            // the offset never leaves the byte range. The spin is then set to the result, so that
            // the next report is compared with the real offset.
            if (pos > m_offset && m_offset < 256 - kOffsetStep)
                position = m_offset + kOffsetStep;
            else if (pos < m_offset && m_offset >= kOffsetStep)
                position = m_offset - kOffsetStep;
            SetPos(id, position);
        }
        m_offset = position;
        m_offsetText = Hex2(position);
        SetEditText(IDC_IND_OFFSET, m_offsetText);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (kDataSpins[i] == id) {
            // SetEditText keeps the edit's handler quiet, so the number and its text are both
            // updated here.
            m_data[static_cast<std::size_t>(i)] = pos & 0xFF;
            m_dataText[static_cast<std::size_t>(i)] = Hex2(pos);
            SetEditText(kDataEdits[i], m_dataText[static_cast<std::size_t>(i)]);
        }
}

// The counterpart of OnSpin: a typed byte moves the spin and updates the stored number. Text that
// fails validation leaves both as they were.
void CEditIndirectDlg::OnByteEditChanged(int edit, int spin)
{
    if (m_loading != 0)
        return;
    std::string text = GetDlgItemText(edit);
    DWORD value = 0;
    if (!CUtil::ValidateHexByte(text, Controls().As<QLineEdit>(edit), value, {}, BoxName(edit)))
        return;
    SetPos(spin, static_cast<int>(value));
    if (edit == IDC_IND_OFFSET)
        m_offset = static_cast<int>(value);
    for (int i = 0; i < 4; ++i)
        if (kDataEdits[i] == edit)
            m_data[static_cast<std::size_t>(i)] = static_cast<int>(value);
}

void CEditIndirectDlg::OnBaseEditChanged()
{
    if (m_loading != 0)
        return;
    std::string text = GetDlgItemText(IDC_EDIT_BASE);
    DWORD value = 0;
    if (CUtil::ValidateHexDword(text, Controls().As<QLineEdit>(IDC_EDIT_BASE), value, {}, BoxName(IDC_EDIT_BASE)))
        m_baseAddress = value;
}

// Parses the text that UpdateData(true) fetched, so it must run after that call. On failure
// m_offset keeps its old value.
bool CEditIndirectDlg::TakeOffset()
{
    DWORD value = 0;
    if (!CUtil::ValidateHexByte(m_offsetText, Controls().As<QLineEdit>(IDC_IND_OFFSET), value, {}, BoxName(IDC_IND_OFFSET)))
        return false;
    m_offset = static_cast<int>(value);
    return true;
}

bool CEditIndirectDlg::TakeData()
{
    // In mode 2 only the first two boxes are checked; the hidden ones cannot block a write.
    for (int i = 0; i < DataBytes(); ++i) {
        DWORD value = 0;
        if (!CUtil::ValidateHexByte(m_dataText[static_cast<std::size_t>(i)], Controls().As<QLineEdit>(kDataEdits[i]),
                                    value, {}, BoxName(kDataEdits[i])))
            return false;
        m_data[static_cast<std::size_t>(i)] = static_cast<int>(value);
    }
    return true;
}

// Mode 2 takes the base from the selected range. Mode 4 takes the text in the box, which may have
// been edited since the entry was chosen. With another mode the base stays 0.
bool CEditIndirectDlg::TakeBase(DWORD& base)
{
    base = 0;
    if (m_addrMode == 2) {
        base = GetRangeBaseAddress(m_selection, 0, m_familyCode, m_chipNumber, m_device);
    } else if (m_addrMode == 4) {
        if (!CUtil::ValidateHexDword(m_baseText, Controls().As<QLineEdit>(IDC_EDIT_BASE), base, {}, BoxName(IDC_EDIT_BASE)))
            return false;
        m_baseAddress = base;
    }
    return true;
}

void CEditIndirectDlg::EnableLoopControls(bool enable)
{
    for (int id : {IDC_IND_LOOP_COUNT, IDC_IND_LOOP_LABEL, IDC_IND_LOOP_RANGE})
        EnableDlgItem(id, enable);
}

void CEditIndirectDlg::ShowData()
{
    CLoading loading(m_loading);
    UpdateData(false);
}

void CEditIndirectDlg::OnWrite()
{
    // The order matters: UpdateData fills the texts that the two Take calls parse, and the first
    // failure stops the click before any transfer.
    if (!UpdateData(true) || !TakeOffset() || !TakeData())
        return;
    DWORD base = 0;
    if (!TakeBase(base))
        return;
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return;
    // All four bytes are filled whatever the mode. In mode 2 the last two are simply what m_data
    // holds, since TakeData did not refresh them.
    BYTE bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(m_data[static_cast<std::size_t>(i)]);
    EnableLoopControls(false);
    // One report for the click: a clock held past its time-out is its
    // notice alone.
    const CI2CReportRun reports;
    // The device reports a write that failed; the first one ends the loop.
    for (int i = 0; i < m_loopCount; ++i)
        if (!manager->WriteIndirect(m_deviceIndex, static_cast<BYTE>(m_offset), static_cast<WORD>(m_addrMode), bytes,
                                    m_i2cAddress, base, true, CDevice::kNoExtra))
            break;
    EnableLoopControls(true);
    ShowData();
}

void CEditIndirectDlg::OnRead()
{
    // The data boxes are not parsed, so bad text in them does not prevent a read that would
    // overwrite it.
    if (!UpdateData(true) || !TakeOffset())
        return;
    DWORD base = 0;
    if (!TakeBase(base))
        return;
    CDeviceManager* manager = Manager();
    if (manager == nullptr)
        return;

    CFileBuf file(4096);
    std::string timeText;
    DWORD mask = 0xFFFFFFFF;
    if (m_histogramEnabled) {
        // Opened before the loop, so a file that cannot be written stops the click before the bus
        // is used and before the loop controls are disabled.
        if (!file.Open(m_histogramFile, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeNoReport)) {
            Ctx().Ui().MessageBox("Cannot open file " + m_histogramFile + " for writing.");
            return;
        }
        // The time of this run: the file keeps its old time until it is
        // written.
        timeText = CFileBuf::FormatTime(std::time(nullptr));
        // One message for a mask that is no hex number of up to 8 digits
        // (an empty one is 0, as an empty hex box is).
        const auto significant = m_maskText.find_first_not_of('0');
        // Leading zeros do not count towards the eight digits: "00000000FF" has ten characters but
        // two significant ones and passes as FF, while "1FFFFFFFF" has nine and is refused. The
        // limit keeps the converted value within a DWORD.
        const bool hex = !CUtil::HasNonHexChar(m_maskText.c_str()) &&
                         (significant == std::string::npos || m_maskText.size() - significant <= 8);
        if (hex) {
            mask = static_cast<DWORD>(std::strtoul(m_maskText.c_str(), nullptr, 16));
        } else {
            // A bad mask does not cancel the read; the run goes on with every bit counted.
            Ctx().Ui().MessageBox("Invalid Histogram AND-Mask. Using FFFFFFFF.\n" + BoxName(IDC_IND_MASK) + ": \"" +
                                  m_maskText + "\"");
            m_maskText = "FFFFFFFF";
            mask = 0xFFFFFFFF;
        }
    }

    EnableLoopControls(false);
    // Parallel lists: counts[k] tells how often values[k] was read. The loop limit keeps them at
    // 999 entries or fewer, so the linear search stays short.
    std::vector<DWORD> values;
    std::vector<DWORD> counts;
    // The bytes of the last read that succeeded.
    std::optional<std::array<BYTE, 4>> last;
    // The device reports a read that failed: the first one ends the loop,
    // and the buffer holds no reading. One report for the click: a clock
    // held past its time-out is its notice alone.
    const CI2CReportRun reports;
    for (int i = 0; i < m_loopCount; ++i) {
        // A mode-2 read fills two bytes: the others must not be an earlier
        // read's.
        std::array<BYTE, 4> bytes{};
        if (!manager->ReadIndirect(m_deviceIndex, static_cast<BYTE>(m_offset), static_cast<WORD>(m_addrMode),
                                   bytes.data(), m_i2cAddress, base, true, CDevice::kNoExtra))
            break;
        last = bytes;
        if (!m_histogramEnabled)
            continue;
        // Masking comes before the comparison, so readings that differ only in masked-out bits
        // share an entry: with mask F0, the values 12 and 15 both count as 10. In mode 2 the two
        // unread bytes are 0.
        const DWORD value = CUtil::BytesToDword(bytes[0], bytes[1], bytes[2], bytes[3]) & mask;
        std::size_t at = 0;
        while (at < values.size() && values[at] != value)
            ++at;
        if (at == values.size()) {
            values.push_back(value);
            counts.push_back(0);
        }
        ++counts[at];
    }
    // A run cut short by a failed read still writes the values it gathered before the failure;
    // only a run without any reading abandons the file.
    if (m_histogramEnabled && values.empty()) {
        // Not one reading: the file stays as it was.
        file.Abandon();
    } else if (m_histogramEnabled) {
        // Highest count first; equal counts keep their first appearance.
        for (std::size_t a = 0; a < values.size(); ++a)
            for (std::size_t b = a + 1; b < values.size(); ++b)
                if (counts[b] > counts[a]) {
                    std::swap(counts[a], counts[b]);
                    std::swap(values[a], values[b]);
                }
        // A failed write ends in a message, not a failed click: the code below still enables the
        // loop controls and shows the last reading.
        try {
            file.WriteLine(timeText.c_str(), -1);
            file.WriteLine("Masked Data          Occurrences", -1);
            file.WriteLine("--------------------------------", -1);
            for (std::size_t k = 0; k < values.size(); ++k) {
                char line[64];
                // Four columns are enough for a count, which the loop limit keeps to 999.
                std::snprintf(line, sizeof line, "%2.2X %2.2X %2.2X %2.2X                 %4d",
                              (values[k] >> 24) & 0xFF, (values[k] >> 16) & 0xFF, (values[k] >> 8) & 0xFF,
                              values[k] & 0xFF, static_cast<int>(counts[k]));
                file.WriteLine(line, -1);
            }
            file.Close();
        } catch (const CFileException& e) {
            file.Abandon();
            Ctx().Ui().MessageBox(e.what());
        }
    }
    EnableLoopControls(true);
    // Without a reading the edits keep what they held.
    if (last) {
        // All four entries are replaced. After a mode-2 read the hidden third and fourth become
        // 00, and a later write passes those zeros along.
        for (std::size_t i = 0; i < 4; ++i) {
            m_data[i] = (*last)[i];
            m_dataText[i] = Hex2((*last)[i]);
            SetPos(kDataSpins[i], (*last)[i]);
        }
    }
    // Copies the member texts to the boxes with the change handlers held off.
    ShowData();
}

// Cancelling the dialog also ends here. The owner is asked whether it is open first, because its
// button can only be given back while its window exists.
void CEditIndirectDlg::OnClose()
{
    if (m_owner != nullptr && m_owner->IsOpen()) {
        if (m_owner->UsesMemoryEditor())
            m_owner->EnableMemoryButton();
        else
            m_owner->EnableIndirectButton();
    }
    DestroyWindow();
    // The window leaves the list only once it is really gone. The id is reset last, because
    // RemoveWindow needs it.
    if (!IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get())
            frame->RemoveWindow(m_windowId);
        m_windowId = -1;
    }
}
