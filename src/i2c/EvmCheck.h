#pragma once
// The system I2C test: every configured device runs its register self-test
// once; the I2C Test Report shows one line per device slot; when anything
// failed the user is walked through the cable and the parallel-port mode.
// A test that runs long shows its devices in a progress window with Stop,
// taken between two register tests; a stopped test reports the devices it
// did not test, or did not test to the end, as such, and does not walk the
// user through the cable. A clock held past its time-out ends the test
// there: the devices after it are reported as not tested because the clock
// was held, and the user is walked through the cable.
#include "platform/WinTypes.h"

class CDeviceManager;

class CEvmCheck {
public:
    // Report shown only when a device failed; any other mode shows it always.
    static constexpr int kShowOnFailure = 2;
    static constexpr int kShowAlways = 1;

    explicit CEvmCheck(CDeviceManager* owner);
    virtual ~CEvmCheck() = default;
    CEvmCheck(const CEvmCheck&) = delete;
    CEvmCheck& operator=(const CEvmCheck&) = delete;

    // Nothing when run is false or port access is off; always returns 1.
    int RunSystemTest(int showMode, bool run);
    // The test, and on a failure the cable question and the port-mode advice.
    bool CheckConnection(int showMode);
    // Tests every used device slot; true when all passed. The report is
    // shown when one failed, when the user stopped the test or when
    // showMode is kShowAlways.
    bool TestAllDevices(int showMode);

private:
    CDeviceManager* m_owner;
    bool m_stopped = false; // the user stopped the last test
    bool m_clockHeld = false; // a held clock ended the last test
};
