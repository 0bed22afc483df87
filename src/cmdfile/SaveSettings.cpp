/*
 * Loads a command file, programs one of its datasets into the devices and writes the devices'
 * registers back into the file. LoadCommandFile is the hub: opening the window, browsing,
 * reloading and saving end there, and it brings m_path, m_timeStamp, m_selection and the list into
 * step with m_cmdFile. Programming converts the selected dataset when m_converted is false and
 * then runs the converted records; a load or a new selection clears that flag. Saving passes the
 * dialog's choices to a rewriter, which calls back into WriteDataset for the text.
 */
#include "cmdfile/SaveSettings.h"

#include "cmdfile/DatasetImage.h"
#include "cmdfile/DatasetRewriter.h"
#include "cmdfile/PatchCodeCRC.h"
#include "cmdfile/ProgressDlg.h"
#include "cmdfile/SaveDatasetDlg.h"
#include "chips/QMD2281Unlock.h"
#include "common/DataExchange.h"
#include "common/MessageDlg.h"
#include "common/PathResolve.h"
#include "common/Util.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "res/CmdFileIds.h"
#include "regedit/LoopProgressDlg.h"
#include "res/ViewMessages.h"
#include "shell/ConfigTable.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/Persis.h"

#include <QLayout>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdio>

namespace {

// The row of the configuration table whose chip number picks both the folder note and the unlock
// lines of a saved dataset.
constexpr int kDecoderRow = 2;

// The folder of the factory initialisation files, by the first decoder's
// chip number; null hides the note.
const char* DecoderFolder(int chip)
{
    switch (chip) {
    case 5:
        return "QMD6634";
    case 6:
        return "QMD6637";
    case 7:
        return "QMD2281";
    case 8:
    case 9:
        return "QMD2281A";
    case 10:
        return "QMD2290";
    case 11:
        return "QMD6650";
    default:
        return nullptr;
    }
}

// Null while there is no view, so a caller has to test the result before using it.
CDeviceManager* Manager()
{
    CLumbraView* view = CLumbraView::Get();
    return view ? view->GetDeviceManager() : nullptr;
}

bool HasFamily(DWORD family)
{
    DWORD slot = 0;
    CDeviceManager* manager = Manager();
    return manager != nullptr && manager->FindFamily(family, &slot);
}

} // namespace

CSaveSettings::CSaveSettings(QWidget* parent)
    : CDialog(IDD_SAVE_SETTINGS, parent), m_patchCodeCRC(std::make_unique<CPatchCodeCRC>())
{
    OnClicked(IDC_INIT_VERIFY, [this] { StartPatchCodeCRC(); });
    OnClicked(IDC_INIT_BROWSE, [this] { OnBrowse(); });
    OnClicked(IDC_INIT_RELOAD, [this] { OnReload(); });
    OnClicked(IDC_INIT_APPEND, [this] { OnAppend(); });
    OnClicked(IDC_INIT_REPLACE, [this] { OnReplace(); });
    OnClicked(IDC_INIT_PROGRAM, [this] { OnButtonSendCmd(); });
    OnClicked(IDC_INIT_CLOSE, [this] { OnClose(); });
    OnSelChange(IDC_INIT_DATASETS, [this] { OnSelChangeList(); });
}

CSaveSettings::~CSaveSettings() = default;

void CSaveSettings::UseDeviceManager(CDeviceManager* manager)
{
    // The verification window gets the same manager, so that both windows work on the same
    // devices.
    m_deviceManager = manager;
    m_patchCodeCRC->UseDeviceManager(manager);
}

void CSaveSettings::StartPatchCodeCRC()
{
    // Set ahead of the check below, so that a window already open gets the command file too. The
    // pointer stays valid for that window's whole life: m_patchCodeCRC is declared after m_cmdFile
    // and is therefore destroyed before it.
    m_patchCodeCRC->SetCmdFile(&m_cmdFile);
    if (m_patchCodeCRC->IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get()) {
            const int entry = frame->GetWindowList().FindWindowId(m_patchCodeCRC->GetWindowId());
            if (entry >= 0)
                frame->ActivateWindow(entry);
        }
        return;
    }
    if (!m_patchCodeCRC->Create())
        Ctx().Ui().MessageBox("CSaveSettings::StartPatchCodeCRC()->Create() failed.", MsgIcon::Exclamation);
}

bool CSaveSettings::Create()
{
    if (IsCreated())
        return true;
    CDialog::Create();
    // The outcome of the base class's Create is read from IsCreated; a window that failed is
    // neither shown nor listed.
    if (!IsCreated())
        return false;
    SetWindowText(kCaption);
    Window()->show();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromLatin1(kCaption), Window(), m_windowId);
    return true;
}

// Fills the members only. The file is opened by LoadCommandFile, which OnInitDialog runs, so this
// has to be called before the window is created.
void CSaveSettings::RestoreLastCommandFile()
{
    CPersis().LoadLastCommandFile(m_path, m_timeStamp, m_selection);
}

void CSaveSettings::StoreLastCommandFile()
{
    CPersis().SaveLastCommandFile(m_path, m_timeStamp, m_selection);
}

bool CSaveSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetStatus(m_status);
    LoadCommandFile();
    ShowNotes();
    DWORD slot = 0;
    // A manager given through UseDeviceManager goes before the view's. Verify needs a video
    // decoder, and whether there is one is decided here, as the window opens.
    CDeviceManager* manager = m_deviceManager != nullptr ? m_deviceManager : Manager();
    EnableDlgItem(IDC_INIT_VERIFY, manager != nullptr && manager->FindFamily(kFamilyVidDec, &slot));
    return true;
}

void CSaveSettings::ShowNotes()
{
    const bool qma7720 = HasFamily(kFamilyQMA7720);
    const bool notes = HasFamily(kFamilyVidDec) || HasFamily(kFamilyVidEnc) || qma7720;
    ShowDlgItem(IDC_INIT_NOTES, notes);
    ShowDlgItem(IDC_INIT_NOTE_RELOAD, notes);
    const CConfigTable* config = Ctx().ConfigTable();
    // A QMA7720 wins over the decoder's chip number. Otherwise chip 8, for example, gives the
    // folder QMD2281A, while a missing configuration table counts as chip 0, gives null and hides
    // the folder line.
    const char* folder = qma7720 ? "QMA7720" : DecoderFolder(config ? config->GetChipNumber(kDecoderRow) : 0);
    ShowDlgItem(IDC_INIT_NOTE_FOLDER, notes && folder != nullptr);
    if (folder != nullptr)
        SetDlgItemText(IDC_INIT_NOTE_FOLDER,
                       std::string("1. To access the factory-supplied initialization files, browse to: c:\\Program "
                                   "Files\\Brelvik\\Lumbra4\\") +
                           folder + "\\Initialization\\*.cmd");
}

// The status shows at once, before the step it names runs on the window's
// thread.
void CSaveSettings::SetStatus(const std::string& status)
{
    m_status = status;
    SetDlgItemText(IDC_INIT_STATUS, status);
    QWidget* label = GetDlgItem(IDC_INIT_STATUS);
    // During OnInitDialog the label is not on the screen yet, so setting its text is enough.
    if (!label || !label->isVisible())
        return;
    // A new text can change the size the label needs. Activating the layout applies that now,
    // because repaint draws without waiting for the event loop and would otherwise use the old
    // geometry.
    if (QLayout* layout = Window()->layout())
        layout->activate();
    label->repaint();
}

// Fills a fixed 250 rows however many datasets the file has, so that a row's index is also its
// dataset's index; row 0 starts with " 1 = ". Rows past the last dataset can therefore be clicked,
// which is why selections go through Clamp.
void CSaveSettings::FillList(bool withNames)
{
    ResetContent(IDC_INIT_DATASETS);
    for (int i = 0; i < kListRows; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d = ", i + 1);
        AddString(IDC_INIT_DATASETS, number + (withNames ? m_cmdFile.GetDatasetName(i) : std::string()));
    }
}

// With 3 datasets a selection of 7 becomes 2, the last one; with no datasets the result is -1. A
// negative selection passes through unchanged, so callers still have to test for it.
int CSaveSettings::Clamp(int selection) const
{
    const int count = m_cmdFile.GetDatasetCount();
    if (count == 0)
        return -1;
    return selection >= count ? count - 1 : selection;
}

void CSaveSettings::LoadCommandFile()
{
    // The names go first, so that a load that fails leaves bare numbers and not the datasets of
    // the file before.
    FillList(false);
    if (m_path.empty()) {
        m_selection = -1;
        m_cmdFile.SetDatasetCount(0);
        SetCurSel(IDC_INIT_DATASETS, -1);
        SetDlgItemText(IDC_INIT_CMD_FILE, "");
    } else {
        SetDlgItemText(IDC_INIT_CMD_FILE, m_path);
        try {
            m_cmdFile.Open(m_path);
        } catch (const CUserException&) {
            // Abort: the load is abandoned; what it found has been shown.
        }
        if (m_cmdFile.IsLoaded()) {
            m_timeStamp = CFileBuf::FormatFileTime(m_path);
            // The selection can be clamped only after Recount has settled the number of datasets,
            // so the file info is set once before it and again with the clamped value. A
            // remembered selection of 5 in a file that now holds 3 datasets ends as 2.
            m_cmdFile.SetFileInfo(m_path, m_timeStamp, m_selection);
            m_cmdFile.Recount();
            m_selection = Clamp(m_selection);
            m_cmdFile.SetFileInfo(m_path, m_timeStamp, m_selection);
            m_converted = false;
            FillList(true);
            SetCurSel(IDC_INIT_DATASETS, m_selection);
            // Append is offered only while the file has room for one more dataset. The branches
            // without a file leave the button alone; OnAppend returns by itself on an empty path.
            EnableDlgItem(IDC_INIT_APPEND, m_cmdFile.GetDatasetCount() < CCmdFile::kMaxDatasets);
        } else {
            // Forgetting the path makes PROGRAM and REPLACE ask for a file again instead of
            // working on one that did not load.
            m_path.clear();
            m_timeStamp.clear();
            m_selection = -1;
            m_cmdFile.SetDatasetCount(0);
            SetDlgItemText(IDC_INIT_CMD_FILE, "");
        }
    }
    m_converted = false;
    if (CLumbraView* view = CLumbraView::Get()) {
        CProgressDlg* progress = view->GetProgressDlg();
        if (progress != nullptr && progress->IsCreated()) {
            progress->SetMessage("");
            progress->ShowCounters(true);
            view->OnUserMessage(WM_USER_END_PROG);
        }
    }
    // The payload of an earlier conversion belongs to the text just left.
    m_cmdFile.SetPatchImage(nullptr, 0, "");
}

void CSaveSettings::OnSelChangeList()
{
    // A click on an empty row lands on the last dataset, or on none when the file has no datasets.
    const int selection = Clamp(GetCurSel(IDC_INIT_DATASETS));
    SetCurSel(IDC_INIT_DATASETS, selection);
    std::string name;
    std::string time;
    const int stored = m_cmdFile.GetFileInfo(name, time);
    m_cmdFile.SetFileInfo(name, time, selection);
    // The conversion is kept only when the row matches both the selection stored in the command
    // file object and this window's own; a click on the row already selected thus costs no new
    // conversion.
    if (selection != stored || selection != m_selection)
        m_converted = false;
    m_selection = selection;
}

void CSaveSettings::OnBrowse()
{
    FileChoice choice;
    choice.initialName = "*.CMD";
    if (!m_path.empty())
        choice.folder = CUtil::GetPathDirectory(m_path);
    const std::optional<std::string> chosen = Ctx().Ui().ChooseFile(choice);
    // Cancelling the file choice leaves the loaded file, its selection and its conversion as they
    // are.
    if (!chosen)
        return;
    m_path = *chosen;
    // Another file starts at its first dataset; LoadCommandFile turns the 0 into -1 when the file
    // has none.
    m_selection = 0;
    LoadCommandFile();
}

// Reads the same path again. The selection is kept as far as the new count allows, and the next
// PROGRAM converts afresh.
void CSaveSettings::OnReload()
{
    LoadCommandFile();
}

void CSaveSettings::OnButtonSendCmd()
{
    if (m_path.empty()) {
        ReportMessage("Click Browse button to select an input CMD file.");
        return;
    }
    if (m_selection < 0 || m_selection >= m_cmdFile.GetDatasetCount()) {
        ReportMessage("Please select a dataset from the list.");
        return;
    }
    std::string changed;
    // The command file's own time stamp is compared first, and the files its dataset uses are
    // looked at only when that one is unchanged. Yes reloads and returns without sending, so the
    // user has to press PROGRAM again; No goes on with what was loaded before.
    if (CFileBuf::FormatFileTime(m_path) != m_timeStamp) {
        if (Ctx().Ui().MessageBox("Command File: \"" + m_path + "\" has changed.  Reload command file?",
                                  MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
            LoadCommandFile();
            return;
        }
    } else if (m_cmdFile.IsDatasetFileChanged(m_selection, changed) != 0) {
        if (Ctx().Ui().MessageBox("File: \"" + changed + "\" has changed.  Reload command file?", MsgIcon::Question,
                                  MsgButtons::YesNo) == MsgResult::Yes) {
            LoadCommandFile();
            return;
        }
    }
    // Every run takes the block size of the patch-memory download as it
    // stands in the edit.
    if (!TakeBytesPerBlock())
        return;
    std::string name;
    std::string time;
    // A dataset that is already converted is sent again without a new conversion. GetFileInfo
    // returns the stored selection, so a mismatch with m_selection forces a conversion even while
    // the flag is set.
    if (m_cmdFile.GetFileInfo(name, time) != m_selection || !m_converted) {
        SetStatus("Converting...");
        m_cmdFile.SetFileInfo(name, time, m_selection);
        try {
            // A result of false has the same effect as an abort: SendDataset is skipped and the
            // next PROGRAM tries the conversion again.
            m_converted = m_cmdFile.SendDatasetFromTextList(m_selection);
        } catch (const CUserException&) {
            m_converted = false; // the user aborted; nothing is sent
        }
    }
    if (m_converted) {
        SetStatus("Sending...");
        SendDataset();
    }
    SetStatus("Ready");
}

// A run that takes long shows its records in a progress window whose Stop
// ends it after the record that is running (a WAIT ends there and then).
void CSaveSettings::SendDataset()
{
    // The count comes from the shared dataset image, so the conversion has to be finished before
    // this runs.
    const int records = static_cast<int>(CDatasetImage::Get().GetRecordCount());
    int done = 0;
    bool stopped = false;
    {
        // The inner scope takes the progress window down before the message below appears; what
        // the message needs is copied out of it first.
        CLoopProgressDlg progress(records, kCaption, "Record");
        m_cmdFile.RunDataset(m_selection, m_deviceManager);
        stopped = progress.StopAsked();
        done = progress.Done();
    }
    if (!stopped)
        return;
    std::string text = "Programming stopped after record " + std::to_string(done) + " of " +
                       std::to_string(records) + " of the dataset";
    // Stopped after record 4 of 10, the text says that the rest was not sent. A Stop during the
    // last record gives done equal to records, and then nothing was left out.
    text += done < records ? ": the records after it were not sent." : ".";
    ReportMessage(text);
}

void CSaveSettings::OnAppend()
{
    if (m_path.empty())
        return;
    CSaveDatasetDlg choices(m_cmdFile, Window());
    if (Ctx().Ui().RunModal(choices) != IDOK)
        return;
    SaveDataset(choices, 2);
}

void CSaveSettings::OnReplace()
{
    if (m_path.empty()) {
        ReportMessage("Browse to a command file.");
        return;
    }
    if (m_selection < 0) {
        ReportMessage("Select a dataset.");
        return;
    }
    if (Ctx().Ui().MessageBox("Are you sure?  This will delete the currently selected dataset!", MsgIcon::None,
                              MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // The confirmation above has changed nothing yet. Cancelling this dialog still leaves the file
    // as it was, since writing starts in SaveDataset.
    CSaveDatasetDlg choices(m_cmdFile, Window());
    choices.Preselect(m_selection);
    if (Ctx().Ui().RunModal(choices) != IDOK)
        return;
    SaveDataset(choices, 1);
}

void CSaveSettings::SaveDataset(const CSaveDatasetDlg& choices, int mode)
{
    SetStatus("Storing...");
    std::string omitted;
    const auto write = [&](CFileBuf& out) {
        // Each call of the writer starts the list anew, so that a second call would not name the
        // same banks twice.
        omitted.clear();
        WriteDataset(out, choices, mode, omitted);
    };
    const CDatasetRewriter rewriter(m_cmdFile);
    const bool saved = mode == 1 ? rewriter.Replace(m_selection, write) : rewriter.Append(write);
    SetStatus("Ready");
    if (saved && !omitted.empty())
        ReportMessage("These registers could not be read and were left out of the saved dataset:" + omitted);
    // Loading again also takes the file's new time stamp. Without it the next PROGRAM would take
    // this save for a change made elsewhere and ask about it.
    LoadCommandFile();
}

std::string CSaveSettings::PayloadNameField(const std::string& name)
{
    // The loader drops blanks, splits at commas and ends the line at "//"
    // outside double quotes: such a name goes between them, so that it reads
    // back as it was.
    if (name.find_first_of(" \t,") == std::string::npos && name.find("//") == std::string::npos)
        return name;
    // A name such as "my code.bin" goes out in quotes because of its blank, while code.bin is
    // written as it is.
    return '"' + name + '"';
}

std::vector<std::string> CSaveSettings::PatchDownloadLines() const
{
    const std::string& payload = m_cmdFile.GetPatchFileName();
    if (payload.empty())
        return {};
    const CConfigTable* config = Ctx().ConfigTable();
    const int chip = config != nullptr ? config->GetChipNumber(kDecoderRow) : 0;
    const bool unlockBracket = chip >= 7 && chip <= 10; // the QMD2281 line
    std::vector<std::string> lines;
    // The lines before and after the download hang on the same flag, so that a chip that is
    // unlocked is also restarted and locked again. The empty strings become blank lines that set
    // the groups apart.
    if (unlockBracket) {
        char line[64];
        std::snprintf(line, sizeof line, "WR_REG,VID_DEC,1,0x21,0x%2.2X // Unlock password", kQMD2281UnlockByte1);
        lines.emplace_back(line);
        std::snprintf(line, sizeof line, "WR_REG,VID_DEC,1,0x22,0x%2.2X", kQMD2281UnlockByte2);
        lines.emplace_back(line);
        lines.insert(lines.end(), {"WR_REG,VID_DEC,1,0x23,0xFF", "WR_REG,VID_DEC,1,0x24,0x04", ""});
    }
    // A payload beside the command file is named as the loader finds it
    // there; one elsewhere keeps its whole path.
    const bool beside = CUtil::GetPathDirectory(payload) == CUtil::GetPathDirectory(m_path);
    const std::string field = PayloadNameField(beside ? CUtil::GetFileName(payload) : ResolvePath(payload));
    // A name too long for the line goes on a line of its own, which the
    // line's last "," continues into: cut, it would name another file.
    const std::string line = "WR_MEM,VID_DEC," + field;
    // The fixed start of the line takes 15 characters, so a field of up to kLineBufferSize - 15
    // characters stays on the same line.
    if (line.size() <= CCmdFile::kLineBufferSize) {
        lines.push_back(line);
    } else {
        lines.emplace_back("WR_MEM,VID_DEC,");
        lines.push_back(field);
    }
    lines.emplace_back("");
    if (unlockBracket)
        lines.insert(lines.end(), {"WR_REG,VID_DEC,1,0x7F,0x00\t// Restart QMD2281x uP",
                                   "WR_REG,VID_DEC,1,0x21,0x00  // Lock password", "WR_REG,VID_DEC,1,0x22,0x00",
                                   "WR_REG,VID_DEC,1,0x23,0xFF", "WR_REG,VID_DEC,1,0x24,0x04", ""});
    return lines;
}

void CSaveSettings::WriteDataset(CFileBuf& out, const CSaveDatasetDlg& choices, int mode, std::string& omitted)
{
    const bool all = choices.GetRegisterChoice() == 1;
    CDeviceManager* manager = m_deviceManager != nullptr ? m_deviceManager : Manager();
    std::array<BYTE, 3> detected{};
    DWORD decoderSlot = 0;
    const bool decoder = manager != nullptr && manager->FindFamily(kFamilyVidDec, &decoderSlot);
    // A standard the decoder did not give chooses no defaults: the
    // registers whose default depends on it are saved as they are.
    if (decoder && !manager->GetDetectedStandard(decoderSlot, detected.data(), 0))
        detected = {CDevice::kStandardUnknown, 0, 0};
    CCmdFile::WriteDatasetHead(out, choices.GetDescription(), mode, all);
    // The download stands ahead of the register lines in the dataset, directly after its head.
    if (decoder)
        for (const std::string& line : PatchDownloadLines())
            out.WriteLine(line.c_str(), 256);
    if (manager != nullptr) {
        for (DWORD slot = 0; slot < manager->GetSlotCount(); ++slot) {
            if (!manager->IsSlotUsed(slot) || manager->GetFamily(slot) == kFamilyGenericI2C)
                continue;
            const std::string word = manager->GetFamilyName(slot);
            // Each entry begins with a line break, so that the list can follow the colon of
            // SaveDataset's message with one bank to a line.
            const auto leaveOut = [&](const char* bank) {
                char line[96];
                std::snprintf(line, sizeof line, "\n%s (I2C address 0x%2.2X): %s registers", word.c_str(),
                              static_cast<unsigned>(manager->GetDevice(slot)->GetI2CAddress()), bank);
                omitted += line;
            };
            std::array<BYTE, kIndirectRegCount> values{};
            std::array<BYTE, kIndirectRegCount> changed{};
            DWORD count = 0;
            bool failed = false;
            // Reads the direct bank; a result other than 0 asks for a second pass over the
            // indirect bank. The first two bytes of the detected standard go along, as some
            // defaults depend on it.
            const DWORD indirect = manager->GetChangedRegs(slot, &count, values.data(), changed.data(), kBankDirect,
                                                           detected[0], detected[1], all, &failed);
            if (failed)
                leaveOut("direct");
            else
                CCmdFile::WriteRegisterLines(slot, out, word, values.data(), changed.data(), false, manager);
            if (indirect != 0) {
                // Both passes share these buffers. Cleared, they carry no value or change mark of
                // the direct bank into the indirect lines.
                values.fill(0);
                changed.fill(0);
                manager->GetChangedRegs(slot, &count, values.data(), changed.data(), kBankIndirect, detected[0],
                                        detected[1], all, &failed);
                if (failed)
                    leaveOut("indirect");
                else
                    CCmdFile::WriteRegisterLines(slot, out, word, values.data(), changed.data(), true, manager);
            }
        }
    }
    // Head and tail are written even without a device manager, which gives a dataset with no
    // register lines.
    CCmdFile::WriteDatasetTail(out);
}

void CSaveSettings::OnClose()
{
    // With a view, the window leaves the closing work to it by message; only without one does it
    // store the last command file itself.
    if (CLumbraView* view = CLumbraView::Get())
        view->OnUserMessage(WM_USER_END_INIT_SYSTEM);
    else
        StoreLastCommandFile();
    DestroyWindow();
    // The entry leaves the window list only once the window is really gone, and -1 then marks that
    // there is none.
    if (!IsCreated()) {
        if (CMainFrame* frame = CMainFrame::Get())
            frame->RemoveWindow(m_windowId);
        m_windowId = -1;
    }
}

bool CSaveSettings::TakeBytesPerBlock()
{
    // An empty box leaves the block size as it is.
    if (GetDlgItemText(IDC_INIT_BYTES_PER_BLOCK).find_first_not_of(" \t") == std::string::npos)
        return true;
    // An exchange made by hand in the saving direction reads and checks this one box without
    // running the whole dialog's exchange. 65535 passes, 65536 is refused.
    CDataExchange dx(this, true);
    int bytes = 0;
    try {
        DDX_Text(&dx, IDC_INIT_BYTES_PER_BLOCK, bytes);
        DDV_MinMaxInt(&dx, bytes, 0, kMaxBytesPerBlock);
    } catch (const CUserException&) {
        return false; // told, and the box selected
    }
    // Without a view the number is still checked, but there is nowhere to put it and the run goes
    // on.
    if (CLumbraView* view = CLumbraView::Get())
        view->SetBytesPerBlock(bytes);
    return true;
}
