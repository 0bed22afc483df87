/*
 * Takes a slave address and an address range typed as hex, reads the range from the device four
 * bytes at a time and writes it to a text file as a dataset. OnSave drives it: it pulls the boxes
 * into the members, refuses bad input before the file is opened, widens the range to whole words,
 * then lets WriteWords read and write in one loop. A failed read or a file exception abandons the
 * file. The boxes' change handlers remember the texts they refused, which CheckHex consults at
 * save time. HasHostPort decides the address limit, the hints and the form of the commands.
 */
#include "regedit/SaveIndirectDlg.h"

#include "common/DataExchange.h"
#include "common/FileBuf.h"
#include "common/MessageDlg.h"
#include "common/NumberText.h"
#include "common/Util.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "regedit/Loading.h"
#include "regedit/RegMapPropPage.h"
#include "res/EditorIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/ToolWindow.h"
#include "shell/Version.h"

#include <QLineEdit>
#include <QString>

#include <cstdint>

namespace {

constexpr int kLineLimit = 255;
constexpr int kSeparatorLength = 80;
constexpr const char* kNoFileText = "No file to save to: choose one with Browse... first.";
// The host port's address registers hold 24 bits.
constexpr DWORD kHostPortTop = 0xFFFFFF;

void Line(CFileBuf& file, const std::string& text)
{
    file.WriteLine(text.c_str(), kLineLimit);
}

} // namespace

// The slave box starts with the device's own address as two hex digits; the user may type another
// for the save without changing the device. The device index is taken once here and used for every
// read.
CSaveIndirectDlg::CSaveIndirectDlg(CDevice* device, CRegMapPropPage* owner, const char* title)
    : CDialog(IDD_SAVE_INDIRECT), m_device(device), m_windowTitle(title), m_deviceIndex(device->GetDeviceIndex()),
      m_owner(owner), m_title(title)
{
    m_slaveText = FormatNumber("%2.2X", device->GetI2CAddress());
    OnClicked(IDC_SAVEIND_BROWSE, [this] { OnBrowse(); });
    OnClicked(IDC_SAVEIND_SAVE, [this] { OnSave(); });
    OnClicked(IDC_SAVEIND_CLOSE, [this] { OnClose(); });
    OnEditChange(IDC_SAVEIND_SLAVE, [this] { OnCheckByte(IDC_SAVEIND_SLAVE); });
    OnEditChange(IDC_SAVEIND_FIRST, [this] { OnCheckDword(IDC_SAVEIND_FIRST); });
    OnEditChange(IDC_SAVEIND_LAST, [this] { OnCheckDword(IDC_SAVEIND_LAST); });
}

// A manager set through UseDeviceManager wins over the view's. Without one the view is asked at
// each call, and the result is null when there is no view, so callers must check it.
CDeviceManager* CSaveIndirectDlg::Manager() const
{
    if (m_manager != nullptr)
        return m_manager;
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

bool CSaveIndirectDlg::HasHostPort() const
{
    // The QMD8804 family reaches its 32-bit addresses through a port of
    // its own.
    return m_device->GetFamily() != kFamilyQMD8804;
}

bool CSaveIndirectDlg::CreateModeless()
{
    return OpenToolWindow(*this, m_windowTitle, m_windowId);
}

void CSaveIndirectDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SAVEIND_PATH, m_path);
    DDX_Text(pDX, IDC_SAVEIND_FIRST, m_firstText);
    DDX_Text(pDX, IDC_SAVEIND_LAST, m_lastText);
    DDX_Text(pDX, IDC_SAVEIND_SLAVE, m_slaveText);
    DDX_Check(pDX, IDC_SAVEIND_CMD_FORM, m_cmdForm);
}

bool CSaveIndirectDlg::OnInitDialog()
{
    // The template's hints give the host port's 24-bit addresses; the
    // QMD8804's own port takes 32 bits.
    if (!HasHostPort()) {
        SetDlgItemText(IDC_SAVEIND_FIRST_HINT, "(0,4,...FFFFFFFC)");
        SetDlgItemText(IDC_SAVEIND_LAST_HINT, "(3,7...FFFFFFFF)");
    }
    LoadControls();
    SetWindowText(m_title);
    // The status is a member, so a window opened again shows how the last save ended, not "Ready".
    SetStatus(m_status);
    return true;
}

void CSaveIndirectDlg::LoadControls()
{
    // Filling the boxes sets off their change handlers; while m_loading is not zero OnCheckByte
    // and OnCheckDword return at once, so text put in by the program is not checked as typing.
    CLoading loading(m_loading);
    UpdateData(false);
}

void CSaveIndirectDlg::SetStatus(const std::string& status)
{
    m_status = status;
    SetDlgItemText(IDC_SAVEIND_STATUS, status);
}

void CSaveIndirectDlg::OnCheckByte(int id)
{
    if (m_loading != 0)
        return;
    std::string text = GetDlgItemText(id);
    DWORD value = 0;
    // The old refusal goes first, so a text that now passes leaves no entry to block a later save.
    m_refusedTexts.erase(id);
    if (!CUtil::ValidateHexByte(text, Controls().As<QLineEdit>(id), value, {}, BoxName(id)))
        m_refusedTexts[id] = GetDlgItemText(id);
}

void CSaveIndirectDlg::OnCheckDword(int id)
{
    if (m_loading != 0)
        return;
    std::string text = GetDlgItemText(id);
    DWORD value = 0;
    m_refusedTexts.erase(id);
    if (!CUtil::ValidateHexDword(text, Controls().As<QLineEdit>(id), value, {}, BoxName(id)))
        m_refusedTexts[id] = GetDlgItemText(id);
}

bool CSaveIndirectDlg::CheckHex(int id, std::string& text, bool byte, DWORD& value)
{
    auto* edit = Controls().As<QLineEdit>(id);
    // Only the very text already refused is turned away silently, with the box focused and
    // selected for retyping. Any other text, one never checked included, goes through the full
    // check, which fills value.
    if (const auto told = m_refusedTexts.find(id); told != m_refusedTexts.end() && told->second == text) {
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    return byte ? CUtil::ValidateHexByte(text, edit, value, {}, BoxName(id))
                : CUtil::ValidateHexDword(text, edit, value, {}, BoxName(id));
}

bool CSaveIndirectDlg::FitsPort(int id, DWORD address)
{
    // WriteWords sends only three address bytes through the host port, so 0x1000000 would be
    // written as address 0. Up to 0xFFFFFF passes there, and any DWORD passes on a device without
    // that port.
    if (!HasHostPort() || address <= kHostPortTop)
        return true;
    Ctx().Ui().MessageBox("Out of range address entered\n" + BoxName(id) + ": \"" + GetDlgItemText(id) + "\"",
                          MsgIcon::Exclamation);
    GotoDlgCtrl(id);
    if (auto* edit = Controls().As<QLineEdit>(id))
        edit->selectAll();
    return false;
}

void CSaveIndirectDlg::Refuse()
{
    SetStatus("Not saved");
}

void CSaveIndirectDlg::OnBrowse()
{
    // The file is written, so the chooser takes a new name and asks
    // before an existing file is replaced.
    FileChoice choice;
    choice.save = true;
    choice.initialName = "*.CMD";
    choice.defaultExtension = "CMD";
    const std::string path = GetDlgItemText(IDC_SAVEIND_PATH);
    if (!path.empty())
        choice.folder = CUtil::GetPathDirectory(path);
    // A cancelled chooser gives no value and leaves the path box as it was.
    if (const std::optional<std::string> chosen = Ctx().Ui().ChooseFile(choice))
        SetDlgItemText(IDC_SAVEIND_PATH, *chosen);
}

void CSaveIndirectDlg::OnSave()
{
    if (!UpdateData(true)) {
        Refuse();
        return;
    }
    if (m_path.empty()) {
        Ctx().Ui().MessageBox(kNoFileText, MsgIcon::Exclamation);
        Refuse();
        return;
    }
    // Everything typed is checked before the file is touched.
    DWORD slave = 0;
    DWORD first = 0;
    DWORD last = 0;
    // The chain stops at the first failure, so the user gets one message at a time, and each
    // FitsPort runs only after CheckHex has filled its address.
    if (!CheckHex(IDC_SAVEIND_SLAVE, m_slaveText, true, slave) || !CheckHex(IDC_SAVEIND_FIRST, m_firstText, false, first) ||
        !CheckHex(IDC_SAVEIND_LAST, m_lastText, false, last) || !FitsPort(IDC_SAVEIND_FIRST, first) ||
        !FitsPort(IDC_SAVEIND_LAST, last)) {
        Refuse();
        return;
    }
    // A range upside down would save an empty dataset over the file.
    if (first > last) {
        Ctx().Ui().MessageBox(FormatNumber("First Address %lX is above Last Address %lX: nothing was saved.",
                                           static_cast<unsigned long>(first), static_cast<unsigned long>(last)),
                              MsgIcon::Exclamation);
        GotoDlgCtrl(IDC_SAVEIND_FIRST);
        Refuse();
        return;
    }
    // Both ends are widened to whole words: 0x1235 to 0x1239 becomes 0x1234 to 0x123B, two words.
    // Equal ends give one word. The top limit still holds, since 0xFFFFFF already ends in two set
    // bits. The boxes are then reloaded to show the range really saved.
    first &= ~DWORD{3};
    last |= 3;
    m_firstText = FormatNumber("%6.6lX", static_cast<unsigned long>(first));
    m_lastText = FormatNumber("%6.6lX", static_cast<unsigned long>(last));
    LoadControls();

    CFileBuf file(4096);
    // A file that cannot be written is reported by the file layer.
    if (!file.Open(m_path, CFileBuf::modeCreate | CFileBuf::modeWrite)) {
        Refuse();
        return;
    }
    SetStatus("Saving...");
    bool whole = false;
    try {
        whole = WriteWords(file, first, last, static_cast<BYTE>(slave));
        // Close stands inside the try, so an exception from it also ends as "Not saved".
        if (whole)
            file.Close();
        else
            file.Abandon();
    } catch (const CFileException& e) {
        whole = false;
        file.Abandon();
        ReportMessage(e.what());
    }
    SetStatus(whole ? "Saved to " + CUtil::GetFileName(m_path) : "Not saved");
}

bool CSaveIndirectDlg::WriteWords(CFileBuf& file, DWORD first, DWORD last, BYTE slave)
{
    Line(file, "");
    Line(file, std::string(kSeparatorLength, '/'));
    Line(file, "");
    Line(file, "BEGIN_DATASET  // Indirect Registers saved by Lumbra v" + VersionText());
    Line(file, "");
    Line(file, FormatNumber("DATASET_NAME,\"Saved Indirect Registers 0x%8.8lX thru 0x%8.8lX\"",
                      static_cast<unsigned long>(first), static_cast<unsigned long>(last)));
    Line(file, "");
    CDeviceManager* manager = Manager();
    // A read the bus refused tells in its report that the file was not
    // written; a second message would say it again.
    CI2CReportRun reports;
    // Reckoned wide: a range that ends at the top of the address space
    // must end, not start again from 0.
    for (std::uint64_t a = first; a < last; a += 4) {
        const auto address = static_cast<DWORD>(a);
        BYTE b[4] = {};
        const std::string notWritten = FormatNumber("The word at 0x%6.6lX could not be read; the file %s was not written.",
                                                    static_cast<unsigned long>(address), m_path.c_str());
        // The line is set before the read so that a bus report raised during it can carry it. If
        // none did, or there is no manager, the message below tells the user instead.
        reports.SetLine(notWritten);
        // Without a device manager nothing was read either.
        if (manager == nullptr
            || !manager->ReadIndirect(m_deviceIndex, 0, 4, b, slave, address, true, CDevice::kNoExtra)) {
            if (!reports.LineTold())
                ReportMessage(notWritten);
            return false;
        }
        // The dump shows the bytes from b[3] down to b[0], while the command lines below list them
        // from b[0] up: bytes 78 56 34 12 are dumped as 12 34 56 78.
        const std::string dump =
            FormatNumber("%6.6lX: %2.2X %2.2X %2.2X %2.2X", static_cast<unsigned long>(address), b[3], b[2], b[1], b[0]);
        if (m_cmdForm == 0) {
            Line(file, dump);
        } else if (HasHostPort()) {
            // The address goes out low byte first, so 0x012345 is written as 0x45, 0x23, 0x01.
            // This line must come before the data line, which carries no address except in its
            // trailing comment.
            Line(file, FormatNumber("WR_REG,0x%2.2X,0x03,0xE8,0x%2.2lX,0x%2.2lX,0x%2.2lX", slave,
                              static_cast<unsigned long>(address & 0xFF), static_cast<unsigned long>((address >> 8) & 0xFF),
                              static_cast<unsigned long>((address >> 16) & 0xFF)));
            Line(file, FormatNumber("WR_REG,0x%2.2X,0x04,0xE1,0x%2.2X,0x%2.2X,0x%2.2X,0x%2.2X", slave, b[0], b[1], b[2], b[3]) +
                           "    //" + dump);
        } else {
            Line(file, FormatNumber("WR_IND,%s,4,0x%8.8lX,0x%2.2X,0x%2.2X,0x%2.2X,0x%2.2X", m_device->GetFamilyName().c_str(),
                              static_cast<unsigned long>(address), b[0], b[1], b[2], b[3]) +
                           "    //" + dump);
        }
    }
    Line(file, "");
    // The end mark is written only after every word was read; a failed read returns before it.
    Line(file, "END_DATASET");
    return true;
}

void CSaveIndirectDlg::OnClose()
{
    // The button is given back only while the owner's window is open, as it has no controls to
    // change otherwise.
    if (m_owner != nullptr && m_owner->IsOpen())
        m_owner->EnableSaveIndirectButton();
    DestroyWindow();
    // The window list entry and the id are dropped only once the window is really gone.
    if (!IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get())
            frame->RemoveWindow(m_windowId);
        m_windowId = -1;
    }
}
