#include "shell/LumbraApp.h"

#include "cmdfile/PatchCodeCRC.h"
#include "cmdfile/SaveSettings.h"
#include "device/DeviceManager.h"
#include "i2c/ContI2CTestDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "shell/Version.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/VbiCaptureDlg.h"

namespace {
// The strip window: the menu bar and the status bar, nothing else.
constexpr int kFrameX = 200;
constexpr int kFrameY = 20;
constexpr int kFrameWidth = 520;
constexpr int kFrameHeight = 50;
} // namespace

CLumbraApp::CLumbraApp() = default;

CLumbraApp::~CLumbraApp()
{
    if (m_accelerators)
        m_accelerators->Remove();
    m_view.reset();
    m_frame.reset();
}

std::string CLumbraApp::MainWindowTitle()
{
    return "Lumbra Workbench (Lumbra v" + VersionText() + " )";
}

bool CLumbraApp::InitInstance()
{
    m_frame = std::make_unique<CMainFrame>();
    m_view = std::make_unique<CLumbraView>(*m_frame);
    m_frame->SetCommandTarget([this](int command) { m_view->OnCommand(command); });

    // Alt+D and Alt+d reach the view from any window, the modal
    // configuration dialog of the start-up included.
    m_accelerators = std::make_unique<CAcceleratorFilter>(CAcceleratorFilter::ExtendedModeTable(),
                                                          [this](int command) { m_view->OnCommand(command); });
    m_accelerators->Install();

    // One pass of the continuous I2C test per step; a stop request or the
    // pass that ends the run clears the running state.
    const auto contTest = [this]() -> CContI2CTestDlg* {
        CDeviceManager* manager = m_view->GetDeviceManager();
        return manager ? manager->GetContI2CTestDlg() : nullptr;
    };
    m_idle.SetStep(
        CIdleScheduler::Step::ContinuousI2CTest,
        [contTest] {
            CContI2CTestDlg* test = contTest();
            return test && test->IsRunning();
        },
        [contTest] {
            CContI2CTestDlg* test = contTest();
            if (test->IsStopRequested() || test->RunTestStep())
                test->SetRunning(false);
        });
    // The Read VBI FIFO upload: wait for a full FIFO, then upload it.
    m_idle.SetStep(
        CIdleScheduler::Step::VbiFifoUpload,
        [this] {
            CDeviceManager* manager = m_view->GetDeviceManager();
            CReadVbiFifoDlg* window = m_view->GetReadVbiFifoDlg();
            return manager && window && window->IsCreated() && manager->IsSlotUsed(manager->GetVbiSlot()) &&
                   window->IsWaitingForFifo();
        },
        [this] { m_view->GetReadVbiFifoDlg()->UploadStep(); });
    // Live capture: one record per step (the step runs twice per idle call);
    // a stop request ends the capture instead.
    m_idle.SetStep(
        CIdleScheduler::Step::LiveCapture,
        [this] {
            CVbiCaptureDlg* window = m_view->GetCaptureDlg();
            return window && window->IsCaptureActive();
        },
        [this] {
            CVbiCaptureDlg* window = m_view->GetCaptureDlg();
            if (window->IsStopRequested())
                window->SetCaptureActive(false);
            else
                window->CaptureStep();
        });
    m_idle.SetStep(
        CIdleScheduler::Step::TunerScan, [this] { return m_view->HasTunerWork(); }, [this] { m_view->RunTunerStep(); });
    // The patch-code verification's comparison and the decoder's test.
    const auto verification = [this]() -> CPatchCodeCRC* {
        CSaveSettings* init = m_view->GetSaveSettings();
        return init ? init->GetPatchCodeCRCDlg() : nullptr;
    };
    m_idle.SetStep(
        CIdleScheduler::Step::PatchCodeVerification,
        [verification] {
            CPatchCodeCRC* dlg = verification();
            return dlg && dlg->HasIdleWork();
        },
        [verification] { verification()->RunIdleStep(); });
    m_idle.SetStep(
        CIdleScheduler::Step::StatusWatch, [this] { return m_view->HasIdleClientWork(); },
        [this] { m_view->RunIdleClient(); });
    m_view->SetIdleWake([this] { m_idle.Wake(); });

    m_view->OnInitialUpdate();

    m_frame->move(kFrameX, kFrameY);
    m_frame->resize(kFrameWidth, kFrameHeight);
    m_frame->show();
    m_frame->setWindowTitle(QString::fromStdString(MainWindowTitle()));
    return true;
}
