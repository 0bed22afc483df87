/*
 * Acts as the hub between the menu commands, the tool windows and the devices. Start-up settles
 * the instance check and the configuration first, then builds the device manager and the windows
 * that depend on it; the destructor takes them down in a fixed order. Commands come in through
 * OnCommand and messages from devices and tool windows through OnUserMessage, and both open or
 * close the modeless windows; one that is already open is not created a second time. The idle loop
 * asks the Has...Work methods whether a step is due and then runs it through the matching Run
 * method.
 */
#include "shell/LumbraView.h"

#include "chips/SelectDecoderDlg.h"
#include "cmdfile/ProgressDlg.h"
#include "cmdfile/SaveSettings.h"
#include "device/DeviceManager.h"
#include "device/RegStatusBit.h"
#include "i2c/ContI2CTestDlg.h"
#include "i2c/EvmCheck.h"
#include "i2c/I2CBitRateDlg.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/ExitPath.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "regedit/MySheet.h"
#include "regedit/RegMapPropPage.h"
#include "res/MenuIds.h"
#include "res/ShellIds.h"
#include "res/ViewMessages.h"
#include "sim/SimChipModels.h"
#include "shell/AboutDlg.h"
#include "shell/DeviceLists.h"
#include "shell/MainFrame.h"
#include "shell/Persis.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiCaptureDlg.h"
#include "vbi/Tuner.h"
#include "vbi/TunerDlg.h"

#include <QAction>
#include <QLayout>
#include <QLockFile>
#include <QMenu>
#include <cstdlib>

namespace {

// The view that Get() hands out. The destructor clears it only if it still points to the view
// being destroyed, so a newer view is not lost.
CLumbraView* g_view = nullptr;

// Used by both the report run and the message box in OnTunerDlg, so the user reads the same
// sentence whichever of them shows it.
constexpr const char* kTunerNotDetectedText = "A Tuner Module was not detected.";

// The first decoder row of the configuration table, where HasQuadDecoder reads the chip number.
constexpr int kVidDecConfigRow = 2;
// Where the four-channel decoder's selection window opens.
constexpr int kSelectDecoderX = 50;
constexpr int kSelectDecoderY = 600;
constexpr int kSelectDecoderWidth = 525;
constexpr int kSelectDecoderHeight = 120;
// Given to the device manager as the VBI slot when neither VBI family is present. Slots count up
// from 0, so it cannot be mistaken for one.
constexpr DWORD kNoVbiSlot = 0xFFFFFFFF;

// The slot of a per-device command in its Dev0..Dev11 table, or -1.
int SlotOf(const int (&ids)[kDeviceSlotCount], int commandId)
{
    // The position in the table is the slot number, so the ID tables must stay in slot order.
    for (int slot = 0; slot < kDeviceSlotCount; ++slot)
        if (ids[slot] == commandId)
            return slot;
    return -1;
}

// The device flag the first device of each family gets (Ctrl+Alt+H).
struct CFamilyFlag {
    DWORD familyCode;
    DWORD flag;
};
// Entries with flag 0 are applied like the others, not skipped.
constexpr CFamilyFlag kFamilyFlags[] = {
    {kFamilyVidDec, 1}, {kFamilyQMD8804, 1}, {kFamilyPrototype, 1},
    {kFamilyGenericI2C, 0}, {kFamilyVidEnc, 0}, {kFamilyQMV9902, 0},
};

void Tell(const std::string& text, MsgIcon icon = MsgIcon::None)
{
    Ctx().Ui().MessageBox(text, icon);
}

} // namespace

CLumbraView::CLumbraView(CMainFrame& frame)
    : m_frame(frame), m_bitRateDlg(std::make_unique<CI2CBitRateDlg>()), m_saveSettings(std::make_unique<CSaveSettings>()),
      m_selectDecoderDlg(std::make_unique<CSelectDecoderDlg>()),
      m_progressDlg(std::make_unique<CProgressDlg>()), m_pollingDlg(std::make_unique<CRealTimePollingDlg>()),
      m_tunerDlg(std::make_unique<CTunerDlg>())
{
    g_view = this;
    m_tunerDlg->SetViewMessageSink([this](int message) { OnUserMessage(message); });
    // The context holds plain pointers to these two members, so the destructor has to withdraw
    // them.
    Ctx().SetConfigTable(&m_configDlg);
    Ctx().SetBinFormat(&m_binFormat);
    CExitPath& exitPath = Ctx().Exit();
    // Both callbacks capture this view. The device manager is tested because the instance check or
    // the configuration dialog can end the program before it is built.
    exitPath.SetStopWorker([this] {
        if (m_deviceManager)
            m_deviceManager->StopPollWorker();
        if (HasQuadDecoder())
            m_selectDecoderDlg->Destroy();
    });
    exitPath.SetCloseWindows([this] {
        m_frame.CloseToolWindows();
        m_frame.close();
    });
}

CLumbraView::~CLumbraView()
{
    // Only the copy that wrote the count in CheckInstanceCount resets it; a copy that was turned
    // away leaves the count of the running one alone.
    if (m_isRunningCopy)
        CPersis().WriteInstanceCount(0);
    CExitPath& exitPath = Ctx().Exit();
    // The callbacks are emptied before the objects they reach are destroyed, so a later shutdown
    // does not call into a dead view.
    exitPath.SetStopWorker({});
    exitPath.SetCloseWindows({});
    // The polling worker ends first: until its pass is over it looks
    // devices up through this view and feeds the VBI windows.
    if (m_deviceManager && m_deviceManager->GetVbiFifoData())
        m_deviceManager->GetVbiFifoData()->EndWorker();
    // The lookup calls into the device manager, so it is removed while the manager still exists.
    m_configDlg.SetFamilySlotLookup({});
    // The VBI windows use the device manager: they go first.
    m_captureHwnd = nullptr;
    m_captureDlg.reset();
    m_readVbiFifoDlg.reset();
    m_deviceManager.reset();
    m_pollingDlg.reset();
    // The register map windows are installed before the device manager is built, and their factory
    // is removed here only after the manager is gone.
    SetRegMapWindowFactory({});
    m_progressDlg.reset();
    m_bitRateDlg.reset();
    m_saveSettings.reset();
    m_selectDecoderDlg.reset();
    // Each pointer is withdrawn only if it is still this view's own; a table or format that
    // another owner has set stays in place.
    if (Ctx().ConfigTable() == &m_configDlg)
        Ctx().SetConfigTable(nullptr);
    if (Ctx().BinFormat() == &m_binFormat)
        Ctx().SetBinFormat(nullptr);
    if (g_view == this)
        g_view = nullptr;
}

CLumbraView* CLumbraView::Get()
{
    return g_view;
}

// ---------------------------------------------------------------- start-up

void CLumbraView::OnInitialUpdate()
{
    // The start-up proper runs once; a later call only applies the device flags again.
    if (m_firstInitialUpdate)
        StartUp();
    ApplyDeviceFlags();
}

// "Instance Count" says whether a copy runs; the lock beside the settings
// tells a running copy from one that crashed (a lock whose process is gone
// is taken over).
void CLumbraView::CheckInstanceCount()
{
    CPersis persis;
    int count = -1;
    persis.ReadInstanceCount(count);
    std::unique_ptr<QLockFile> lock;
    bool anotherRuns = false;
    if (CSettings* settings = Ctx().SettingsOrNull()) {
        // Not "<settings>.lock": QSettings takes that one while it writes.
        lock = std::make_unique<QLockFile>(settings->FileName() + QStringLiteral(".instance"));
        lock->setStaleLockTime(0); // held for the whole run: only a dead holder makes it stale
        // Only LockFailedError means that another process holds the lock. With any other failure,
        // such as a folder that cannot be written, anotherRuns stays false and the stored count
        // alone decides.
        anotherRuns = !lock->tryLock(0) && lock->error() == QLockFile::LockFailedError;
        if (!lock->isLocked())
            lock.reset();
    }
    // Both -1, the value count starts with, and 0 mean that no copy runs. A count of 1 with the
    // lock free is a crashed run: this start is refused, but the next one passes. A count of 1
    // with the lock held is a real second copy.
    if (!anotherRuns && (count == -1 || count == 0)) {
        // Kept in a member so that the lock is held beyond this method. A local one would be
        // released on return, and a second start would take this running copy for a crashed one
        // and clear its count.
        m_instanceLock = std::move(lock);
        m_isRunningCopy = true;
        persis.WriteInstanceCount(1);
        return;
    }
    Tell("If the previous run of Lumbra was terminated abnormally, click OK and start Lumbra again.  Otherwise, more "
         "than one instance of Lumbra4 may be running! Click OK to close this program.  Then, press Ctl-Alt-Delete. "
         "Highlight and click \"End Task\" to terminate all instances of Lumbra Workbench (or LUMBRA Configuration).",
         MsgIcon::Exclamation);
    // The count of a crashed run is cleared so that the next start goes on;
    // the count of the copy that runs is left to it.
    Ctx().Exit().Shutdown(0, !anotherRuns);
}

void CLumbraView::StartUp()
{
    CheckInstanceCount();
    m_configDlg.RunAtStartUp(); // Exit Program ends the system there
    FollowConfigurationOnPort(Ctx().Port(), m_configDlg); // the simulated module carries the chips chosen

    InstallRegMapWindows(this);
    // The Read VBI FIFO window object exists before the devices: the VBI
    // families reach it as they are built.
    m_readVbiFifoDlg = std::make_unique<CReadVbiFifoDlg>(nullptr);
    // m_wakeIdle is read when the window calls, so a wake function set or replaced later is used,
    // and nothing happens while there is none.
    m_readVbiFifoDlg->SetIdleWake([this] {
        if (m_wakeIdle)
            m_wakeIdle();
    });
    m_deviceManager = std::make_unique<CDeviceManager>(m_configDlg);
    // The window had to exist before the manager, so it receives the manager's pointer afterwards.
    m_readVbiFifoDlg->SetDeviceManager(m_deviceManager.get());
    // Lets the table's FindDeviceByI2CAddress turn a family code into a device slot; a family that
    // is not found becomes the -1 the table expects.
    m_configDlg.SetFamilySlotLookup([this](int familyCode) {
        DWORD slot = 0;
        return m_deviceManager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
    });
    m_deviceManager->SetViewMessageSink([this](int message) { OnUserMessage(message); });
    m_captureDlg = std::make_unique<CVbiCaptureDlg>(m_deviceManager.get());
    m_captureDlg->SetIdleWake([this] {
        if (m_wakeIdle)
            m_wakeIdle();
    });
    if (HasQuadDecoder())
        StartSelectDecoderDlg();
    // The start-up test follows the setting in the configuration dialog and passes kShowOnFailure;
    // the menu command passes kShowAlways and true instead.
    m_deviceManager->RunSystemI2CTest(CEvmCheck::kShowOnFailure, m_configDlg.IsSystemTestEnabled());

    QStringList labels;
    for (const std::string& label : m_deviceManager->GetDeviceLabels())
        labels << QString::fromStdString(label);
    // Comes before UpdateMultiByteChecks, which looks the per-device items up in the menus.
    m_frame.BuildDeviceMenus(static_cast<int>(m_deviceManager->GetDeviceCount()),
                             static_cast<int>(m_deviceManager->GetSlotCount()), labels);
    // The multi-byte items show each device's state, from now on and each
    // time their menu opens.
    UpdateMultiByteChecks();
    // The menu is the context object of the connection, so Qt drops the connection when the menu
    // is destroyed.
    if (QMenu* multiByte = m_frame.MultiByteMenu())
        QObject::connect(multiByte, &QMenu::aboutToShow, multiByte, [this] { UpdateMultiByteChecks(); });

    m_deviceManager->ReadRomVersions();
    m_deviceManager->AdaptToRomVersions();

    DWORD vbiSlot = 0;
    // The decoder family wins: || stops at the first family found, so vbiSlot holds the QMD8804's
    // slot only when there is no VID_DEC device.
    const bool hasVbi = m_deviceManager->FindFamily(kFamilyVidDec, &vbiSlot) ||
                        m_deviceManager->FindFamily(kFamilyQMD8804, &vbiSlot);
    m_deviceManager->SetVbiSlot(hasVbi ? vbiSlot : kNoVbiSlot);
    m_frame.EnableReadVbiFifoItem(hasVbi);
    m_frame.EnableCaptureItem(hasVbi);

    // Set before RunPollingDialog below, so that the dialog starts from these choices: 1 and 2 on,
    // 3 off.
    m_pollingDlg->EnablePolling(1, true);
    m_pollingDlg->EnablePolling(2, true);
    m_pollingDlg->EnablePolling(3, false);
    if (HasFamily(kFamilyVidDec)) {
        RunPollingDialog();
        // Mode 3 also asks for the device's default, so what the user has just chosen takes effect
        // only if that default allows polling.
        SetRealTimePolling(3);
    }

    m_frame.ClearWindowMenu();
    m_firstInitialUpdate = false;
}

void CLumbraView::Shutdown(bool exit)
{
    // With exit false the close callback is emptied first, so the exit path closes neither the
    // tool windows nor the frame through it.
    if (!exit)
        Ctx().Exit().SetCloseWindows({});
    Ctx().Exit().Shutdown(0);
}

// ---------------------------------------------------------------- commands

void CLumbraView::OnCommand(int commandId)
{
    // The extended-mode toggle must work while the start-up's configuration dialog is open, when
    // m_deviceManager is still empty. Several branches below use the manager without a test of
    // their own and rely on this one.
    if (!m_deviceManager && commandId != ID_APP_EXIT && commandId != ID_APP_ABOUT &&
        commandId != ID_EXTENDED_MODE_LOWER && commandId != ID_EXTENDED_MODE_UPPER)
        return; // before the start-up has built the devices
    // A per-device command reaches only a slot that holds a device.
    if (const int slot = SlotOf(ID_REGMAP_DEV, commandId); slot >= 0)
        return IsSlotUsed(slot) ? StartEditRegMap(m_deviceManager->GetRegMapPage(static_cast<DWORD>(slot))) : void();
    // Both arms of the ?: are void, so a command for an empty slot also returns here and does not
    // go on to the switch.
    if (const int slot = SlotOf(ID_PROPSHEET_DEV, commandId); slot >= 0)
        return IsSlotUsed(slot) ? StartEditPropSheet(slot) : void();
    if (const int slot = SlotOf(ID_MULTIBYTE_DEV, commandId); slot >= 0)
        return IsSlotUsed(slot) ? ToggleMultiByteXfer(slot) : void();
    if (const int slot = SlotOf(ID_CONT_I2C_TEST_DEV, commandId); slot >= 0)
        return IsSlotUsed(slot) ? m_deviceManager->RunContI2CTest(static_cast<DWORD>(slot)) : void();
    switch (commandId) {
    case ID_TOOLS_SET_I2C_BIT_RATE:
        OnSetI2CBitRate();
        break;
    case ID_TOOLS_RUN_SYSTEM_I2C_TEST:
        m_deviceManager->RunSystemI2CTest(CEvmCheck::kShowAlways, true);
        break;
    case ID_TOOLS_SYSTEM_INIT:
        // Goes through the message handler, so the menu item and a sender of the message open the
        // window in the same way.
        OnUserMessage(WM_USER_START_INIT_SYSTEM);
        break;
    case ID_TOOLS_REAL_TIME_POLLING:
        OnRealTimePolling();
        break;
    case ID_TOOLS_READ_VBI_FIFO:
        OnReadVbiFifo();
        break;
    case ID_TOOLS_CAPTURE_LIVE_VBI:
        m_deviceManager->StartVbiCapture();
        break;
    case ID_TOOLS_TUNER_NTSC_CATV:
        OnTunerDlg(0);
        break;
    case ID_TOOLS_TUNER_PAL_CATV:
        OnTunerDlg(1);
        break;
    case ID_APP_EXIT:
        Shutdown(true);
    case ID_APPLY_DEVICE_FLAGS:
        ApplyDeviceFlags();
        break;
    case ID_EXTENDED_MODE_LOWER:
    case ID_EXTENDED_MODE_UPPER:
        m_configDlg.ToggleExtendedMode();
        break;
    case ID_APP_ABOUT:
        OnAppAbout();
        break;
    default:
        break;
    }
}

int CLumbraView::OnUserMessage(int message)
{
    switch (message) {
    case WM_USER_START_INIT_SYSTEM:
        OnUserStartInitSystem();
        break;
    case WM_USER_END_INIT_SYSTEM:
        // The counterpart of RestoreLastCommandFile, which OnUserStartInitSystem calls before it
        // creates the window again.
        m_saveSettings->StoreLastCommandFile();
        break;
    case WM_USER_START_PROG:
        OnUserStartProg();
        break;
    case WM_USER_END_PROG:
        OnUserEndProg();
        break;
    case WM_USER_START_CONT_I2C_TEST:
        OnUserStartContI2CTest();
        break;
    case WM_USER_END_CONT_I2C_TEST:
        OnUserEndContI2CTest();
        break;
    case WM_USER_START_CAPTURE_LIVE_VBI_DATA:
        OnUserStartCaptureLiveVBIData();
        break;
    case WM_USER_END_CAPTURE_LIVE_VBI_DATA:
        OnUserEndCaptureLiveVBIData();
        break;
    case WM_USER_TUNER_SCAN:
        m_tunerDlg->ScanFinished();
        break;
    default:
        break;
    }
    // The result is 0 for each message, handled or not; the sinks set up in this file ignore it.
    return 0;
}

void CLumbraView::OnUserStartProg()
{
    // A second start message while the window is open does nothing, so a single end message is
    // enough to close it.
    if (m_progressDlg->IsCreated())
        return;
    if (!m_progressDlg->Create())
        Tell("CLumbraView::OnUserStartProg()->Create() failed.", MsgIcon::Exclamation);
}

// An open window is brought to the front as it stands: its file and the
// dataset the user highlighted are what PROGRAM and REPLACE work on, so the
// settings are read only for a window that opens.
void CLumbraView::OnUserStartInitSystem()
{
    if (m_saveSettings->IsCreated()) {
        // A window missing from the frame's list (-1) is raised directly here; the other tools
        // leave such a window where it is.
        const int entry = m_frame.GetWindowList().FindWindowId(m_saveSettings->GetWindowId());
        if (entry >= 0) {
            m_frame.ActivateWindow(entry);
        } else {
            m_saveSettings->Window()->raise();
            m_saveSettings->Window()->activateWindow();
        }
        return;
    }
    m_saveSettings->RestoreLastCommandFile();
    if (!m_saveSettings->Create())
        Tell("CLumbraView::OnUserStartInitSystem()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::OnUserEndProg()
{
    m_progressDlg->DestroyWindow();
}

// An open window is left as it is.
void CLumbraView::OnUserStartContI2CTest()
{
    // The test window belongs to the device manager, so there is none to open before the manager
    // is built.
    CContI2CTestDlg* dialog = m_deviceManager ? m_deviceManager->GetContI2CTestDlg() : nullptr;
    if (!dialog || dialog->IsCreated())
        return;
    // Set before Create, so that a run started in the new window can wake the idle loop, which
    // carries the test out step by step.
    dialog->SetIdleWake(m_wakeIdle);
    if (!dialog->Create())
        Tell("CLumbraView::OnUserStartContI2CTest()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::OnUserEndContI2CTest()
{
    if (CContI2CTestDlg* dialog = m_deviceManager ? m_deviceManager->GetContI2CTestDlg() : nullptr)
        dialog->Destroy();
}

void CLumbraView::OnSetI2CBitRate()
{
    CI2CBus* bus = Ctx().Bus();
    if (!bus)
        return;
    // The delays are fetched from the bus each time, so the dialog opens with the values in force
    // and not with those of its last use.
    m_bitRateDlg->SetLowDelay(bus->GetLowDelay());
    m_bitRateDlg->SetHighDelay(bus->GetHighDelay());
    m_bitRateDlg->DoModal();
}

void CLumbraView::StartEditRegMap(IRegMapWindow* window)
{
    // The manager hands out the interface type, but only a CRegMapPropPage can be opened here.
    // dynamic_cast gives null for a null pointer and for any other class, so one test covers both.
    auto* page = dynamic_cast<CRegMapPropPage*>(window);
    if (page == nullptr)
        return; // an empty slot has no register map
    if (page->IsOpen()) {
        const int entry = m_frame.GetWindowList().FindWindowId(page->GetWindowId());
        if (entry >= 0)
            m_frame.ActivateWindow(entry);
        return;
    }
    if (!page->CreateModeless())
        Tell("CLumbraView::StartEditRegMap()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::StartSelectDecoderDlg()
{
    if (m_selectDecoderDlg->IsCreated()) {
        const int entry = m_frame.GetWindowList().FindWindowId(m_selectDecoderDlg->GetWindowId());
        if (entry >= 0)
            m_frame.ActivateWindow(entry);
        return;
    }
    if (!m_selectDecoderDlg->CreateModeless()) {
        Tell("CLumbraView::StartSelectDecoderDlg()->Create() failed.", MsgIcon::Exclamation);
        return;
    }
    // Its place and size; the window never shrinks below what its
    // controls need.
    QWidget* window = m_selectDecoderDlg->GetHwnd();
    if (QLayout* layout = window->layout()) {
        // SetMinimumSize makes the layout keep the window's minimum at what its controls need. A
        // maximum left by an earlier constraint would hold back the resize below, so it is lifted
        // too.
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    window->move(kSelectDecoderX, kSelectDecoderY);
    // 525 by 120 is the size asked for; if the controls need more, the layout's minimum wins and
    // the window comes out larger.
    window->resize(kSelectDecoderWidth, kSelectDecoderHeight);
}

void CLumbraView::StartEditPropSheet(int slot)
{
    DWORD family = 0;
    DWORD chip = 0;
    // The call also reports the slot's family and chip, which the encoder test below needs even
    // when there is no sheet.
    CMySheet* sheet = m_deviceManager->GetPropSheet(static_cast<DWORD>(slot), &family, &chip);
    // Encoder chips 1 and 2 are the Q447 and Q449. They are turned away before the sheet is looked
    // at, so the user gets this text whether or not a sheet exists.
    if (family == kFamilyVidEnc && (chip == 1 || chip == 2)) {
        Tell("Property Sheets are not supported for this device.");
        return;
    }
    if (sheet == nullptr) {
        // The generic device, or a family without a sheet; a device whose
        // sheet is missing says so.
        if (const std::string why = m_deviceManager->GetPropSheetMissingText(static_cast<DWORD>(slot)); !why.empty())
            Tell(why);
        return;
    }
    if (sheet->IsOpen()) {
        const int entry = m_frame.GetWindowList().FindWindowId(sheet->GetWindowId());
        if (entry >= 0)
            m_frame.ActivateWindow(entry);
        return;
    }
    if (!sheet->CreateModeless())
        Tell("CLumbraView::StartEditPropSheet()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::ToggleMultiByteXfer(int slot)
{
    m_deviceManager->ToggleMultiByteXfer(static_cast<DWORD>(slot));
    // The check marks are read back from the manager rather than flipped here, so the menu shows
    // the state the device really has after the toggle.
    UpdateMultiByteChecks();
}

void CLumbraView::UpdateMultiByteChecks()
{
    if (!m_deviceManager)
        return;
    for (int slot = 0; slot < kDeviceSlotCount; ++slot) {
        // A slot without a menu item is skipped. setCheckable comes before setChecked because Qt
        // ignores a check on an action that is not checkable.
        if (QAction* item = m_frame.FindCommand(ID_MULTIBYTE_DEV[slot])) {
            item->setCheckable(true);
            item->setChecked(m_deviceManager->GetMultiByteXfer(static_cast<DWORD>(slot)));
        }
    }
}

bool CLumbraView::IsSlotUsed(int slot) const
{
    // Also false before the start-up has built the manager, so callers need no test of their own.
    return m_deviceManager && m_deviceManager->IsSlotUsed(static_cast<DWORD>(slot));
}

bool CLumbraView::HasFamily(int familyCode) const
{
    DWORD slot = 0;
    // The slot found is dropped; code that needs it, such as SetRealTimePolling, calls FindFamily
    // itself.
    return m_deviceManager && m_deviceManager->FindFamily(static_cast<DWORD>(familyCode), &slot);
}

bool CLumbraView::HasQuadDecoder() const
{
    // Chip number 10 in row 2 counts only if a decoder device exists as well. The answer is
    // therefore false until the device manager is built, whatever the table says.
    return HasFamily(kFamilyVidDec) && m_configDlg.GetChipNumber(kVidDecConfigRow) == DeviceLists::kQuadDecoderChip;
}

void CLumbraView::OnReadVbiFifo()
{
    // Either family will do, as in the test that enables the menu item in StartUp.
    if (!HasFamily(kFamilyVidDec) && !HasFamily(kFamilyQMD8804))
        return;
    if (m_readVbiFifoDlg->IsCreated()) {
        const int entry = m_frame.GetWindowList().FindWindowId(m_readVbiFifoDlg->GetWindowId());
        if (entry >= 0)
            m_frame.ActivateWindow(entry);
        return;
    }
    if (!m_readVbiFifoDlg->CreateModeless())
        Tell("CLumbraView::OnReadVbiFifo()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::OnUserStartCaptureLiveVBIData()
{
    if (!HasFamily(kFamilyVidDec))
        return;
    if (m_captureDlg->IsCreated()) {
        const int entry = m_frame.GetWindowList().FindWindowId(m_captureDlg->GetWindowId());
        if (entry >= 0)
            m_frame.ActivateWindow(entry);
        return;
    }
    if (!m_captureDlg->CreateModeless())
        Tell("CLumbraView::OnUserStartCaptureLiveVBIData()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::OnUserEndCaptureLiveVBIData()
{
    // Forgotten before the window is destroyed, but only if it is the one recorded.
    if (m_captureHwnd == m_captureDlg.get())
        m_captureHwnd = nullptr;
    m_captureDlg->Destroy();
}

void CLumbraView::OnTunerDlg(int tunerType)
{
    if (!HasFamily(kFamilyVidDec)) {
        Tell("A VID_DEC device must be active to use the TV Tuner Control tool", MsgIcon::Exclamation);
        return;
    }
    bool detected = false;
    bool told = false;
    {
        // A clock held through the probe brings its notice, which says
        // what the failure meant: it is the gesture's one dialog.
        CI2CReportRun reports;
        // Set before the probe, so that a notice raised during it can carry this line.
        reports.SetLine(kTunerNotDetectedText);
        detected = m_tunerDlg->DetectTuner() != 0;
        // Has to be read inside the block, as the report run ends with it. The message box below
        // then appears only if no notice has told the user already.
        told = reports.LineTold();
    }
    if (!detected) {
        if (!told)
            Tell(kTunerNotDetectedText, MsgIcon::Exclamation);
        return;
    }
    m_tunerDlg->SetIdleWake(m_wakeIdle);
    // Also done when the window is already open: choosing the PAL item (1) after the NTSC item (0)
    // gives the new type to the same window.
    m_tunerDlg->SetTunerType(tunerType);
    if (m_tunerDlg->IsCreated()) {
        const int entry = m_frame.GetWindowList().FindWindowId(m_tunerDlg->GetWindowId());
        if (entry >= 0)
            m_frame.ActivateWindow(entry);
        return;
    }
    if (!m_tunerDlg->CreateModeless())
        Tell("CLumbraView::OnTunerDlg()->Create() failed.", MsgIcon::Exclamation);
}

void CLumbraView::OnRealTimePolling()
{
    RunPollingDialog();
    // Mode 2 follows the dialog alone, mode 3 also needs the device's default. Without a decoder
    // the call turns nothing on and leaves the menu item disabled.
    SetRealTimePolling(m_pollingModeFlag != 0 ? 2 : 3);
}

void CLumbraView::RunPollingDialog()
{
    if (HasFamily(kFamilyVidDec)) {
        m_pollingDlg->DoModal();
        return;
    }
    // The menu item is disabled along with the message, so it does not go on offering a tool that
    // has no device.
    m_frame.EnablePollingItem(false);
    Tell("Video Decoder device must be present to enable this function");
}

bool CLumbraView::SetRealTimePolling(int mode)
{
    DWORD slot = 0;
    const bool found = m_deviceManager && m_deviceManager->FindFamily(kFamilyVidDec, &slot);
    m_frame.EnablePollingItem(found);
    if (!found)
        return false;
    // Polling goes on only if it is both requested and allowed. Mode 0 clears both, mode 1
    // requests it whatever the dialog says, mode 2 follows the dialog, and mode 3 follows it but
    // needs the device's default too; any other mode acts like 2. With a choice enabled in the
    // dialog and a default of off, modes 1 and 2 give on and mode 3 gives off.
    bool requested = m_pollingDlg->IsAnyPollingEnabled();
    bool allowed = true;
    if (mode == 0)
        requested = allowed = false;
    else if (mode == 1)
        requested = true;
    else if (mode == 2)
        allowed = requested;
    else if (mode == 3)
        allowed = m_deviceManager->GetDefaultPolling(slot);
    const bool on = requested && allowed;
    // The slot and the family receive the same final value, so one is not left on while the other
    // is off.
    m_deviceManager->PollingAllowed(true, slot, on);
    m_deviceManager->EnablePolling(kFamilyVidDec, on, false);
    return on;
}

void CLumbraView::ApplyDeviceFlags()
{
    if (!m_deviceManager)
        return;
    for (const CFamilyFlag& entry : kFamilyFlags) {
        DWORD slot = 0;
        // A family without a device is passed over. Calling this again writes the same flags, so
        // start-up and the menu command can share it.
        if (m_deviceManager->FindFamily(entry.familyCode, &slot))
            m_deviceManager->SetDeviceFlag(slot, entry.flag);
    }
}

void CLumbraView::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

// ---------------------------------------------------------------- idle

void CLumbraView::SetIdleClient(CRegStatusBit* client)
{
    // The client is not owned here. Whoever registers it must replace it or pass null before
    // destroying it, as the idle loop calls through this pointer.
    m_idleClient = client;
    // Only a new client needs a wake: the idle timer may have stopped for lack of work, and it
    // does not notice the client by itself.
    if (client != nullptr && m_wakeIdle)
        m_wakeIdle();
}

bool CLumbraView::HasIdleClientWork() const
{
    // An inactive client stays registered but gives the idle loop nothing to do until IsActive is
    // true again.
    return m_idleClient != nullptr && m_idleClient->IsActive();
}

void CLumbraView::RunIdleClient()
{
    // True from IdleStep ends the watch: the pointer is dropped, and HasIdleClientWork is false
    // from then on until another client is set.
    if (m_idleClient != nullptr && m_idleClient->IdleStep())
        m_idleClient = nullptr;
}

bool CLumbraView::HasTunerWork() const
{
    const CTuner* tuner = m_tunerDlg ? m_tunerDlg->GetCurrentTuner() : nullptr;
    // Any scan state other than kIdle counts as work, so the scheduler goes on calling
    // RunTunerStep until the scan has come to rest.
    return tuner != nullptr && tuner->GetScanState() != CTuner::kIdle;
}

void CLumbraView::RunTunerStep()
{
    // The current tuner is fetched anew for each step and not remembered, so a step cannot run on
    // one the dialog has since replaced.
    if (CTuner* tuner = m_tunerDlg ? m_tunerDlg->GetCurrentTuner() : nullptr)
        tuner->RunScanStep();
}
