#include "i2c/EvmCheck.h"

#include "device/Device.h"
#include "device/DeviceManager.h"
#include "i2c/I2CBus.h"
#include "i2c/I2CReportRun.h"
#include "i2c/I2CTestReportDlg.h"
#include "i2c/LptModeDetect.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "regedit/LoopProgressDlg.h"

#include <string>

namespace {
// The line of a device the test did not reach because a held clock ended it.
constexpr const char* kNotTestedClockHeldText = "...NOT TESTED (the clock was held)";
} // namespace

CEvmCheck::CEvmCheck(CDeviceManager* owner) : m_owner(owner) {}

int CEvmCheck::RunSystemTest(int showMode, bool run)
{
    const CI2CBus* bus = Ctx().Bus();
    if (run && bus && !bus->GetNoHardware())
        CheckConnection(showMode);
    return 1;
}

bool CEvmCheck::CheckConnection(int showMode)
{
    if (TestAllDevices(showMode))
        return true;
    if (m_stopped && !m_clockHeld)
        return false; // the user ended it: nothing points at the cable
    IUiServices& ui = Ctx().Ui();
    const MsgResult connected = ui.MessageBox("Is a parallel cable connected from the computer's LPT1 port to the "
                                              "evaluation module (EVM) and power applied to the EVM ?",
                                              MsgIcon::None, MsgButtons::YesNo);
    if (connected != MsgResult::Yes) {
        ui.MessageBox("Connect a parallel cable from the computer's LPT1 port to the EVM and apply power to the "
                      "EVM.  Then, click OK.");
        return false;
    }
    try {
        CLptModeDetect detect;
        ui.MessageBox(detect.GetAdvice(), MsgIcon::Exclamation);
    } catch (const CUserException&) {
        // The polling worker would not pause for the probe; the user has
        // been told.
    }
    return false;
}

// Every slot that holds a device is tested, the last one included, and each
// gets the report line of its slot number. An empty slot (a configured chip
// this build has no class for) has nothing to test and fails nothing. Each
// device is one pass of the progress; a device's own test keeps the windows
// painting and takes a stop between two of its register tests.
bool CEvmCheck::TestAllDevices(int showMode)
{
    CI2CTestReportDlg report;
    bool allPassed = true;
    int devices = 0;
    for (DWORD slot = 0; slot < m_owner->GetDeviceCount(); ++slot)
        devices += m_owner->IsSlotUsed(slot) ? 1 : 0;
    m_stopped = false;
    m_clockHeld = false;
    int done = 0;
    {
        // The test is one action, at start-up as from the menu: after a
        // held clock nothing more of it goes onto the bus.
        const CI2CReportRun reports(CI2CReportRun::Merge::Device);
        CLoopProgressDlg progress(devices, "Run System I2C Test", "Device");
        for (DWORD slot = 0; slot < m_owner->GetDeviceCount(); ++slot) {
            CDevice* device = m_owner->IsSlotUsed(slot) ? m_owner->GetDevice(slot) : nullptr;
            if (device == nullptr)
                continue;
            if (m_stopped) {
                report.SetLine(static_cast<int>(slot), device->GetPartName()
                                                           + (m_clockHeld ? kNotTestedClockHeldText
                                                                          : CDevice::kTestStoppedText));
                continue;
            }
            std::string text;
            DWORD passed = 0;
            m_owner->TestRegisters(slot, &text, &passed);
            if (!passed)
                allPassed = false;
            report.SetLine(static_cast<int>(slot), text);
            // A stop between two of its register tests ended the device's
            // test: it is not done. A held bus ends the test there as a stop
            // does: the devices after it are not tested.
            const bool cutShort = text == device->GetPartName() + CDevice::kTestStoppedText;
            if (!cutShort)
                ++done;
            m_clockHeld = reports.BusHeld();
            m_stopped = !progress.PassDone(done) || cutShort || m_clockHeld;
        }
    }
    // A stop after the last device stopped nothing; before it, the devices
    // left untested have not passed.
    m_stopped = m_stopped && done < devices;
    if (m_stopped)
        allPassed = false;
    if (!allPassed || showMode == kShowAlways)
        report.DoModal();
    return allPassed;
}
