#pragma once
// Whether an I2C failure has been handed to the bus's report on this thread
// since the watch was made: for device operations that report their own
// failures and tell their caller nothing.
#include "i2c/I2CBus.h"

class CI2CFailureWatch {
public:
    CI2CFailureWatch() : m_seen(CI2CBus::GetReportedFailures()) {}

    bool Failed() const { return CI2CBus::GetReportedFailures() != m_seen; }
    // Whether failures came since the last call (the first: since the watch
    // was made); a loop asks it once a pass.
    bool FailedSinceAsked()
    {
        const unsigned now = CI2CBus::GetReportedFailures();
        const bool failed = now != m_seen;
        m_seen = now;
        return failed;
    }

private:
    unsigned m_seen;
};
