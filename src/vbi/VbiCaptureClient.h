#pragma once
// What the FIFO reader asks of the live-capture window it reads for: the
// sweep flag, the data-shift setting, the pass counter ("Frames") and the
// run of packets between continuity errors.
#include "platform/WinTypes.h"

class IVbiCaptureClient {
public:
    virtual ~IVbiCaptureClient() = default;
    virtual bool IsSweeping() const = 0;
    // 0 none, 1 to 7 bits.
    virtual int GetBitShift() const = 0;
    virtual void CountPass() = 0;
    // A continuity error outside sweep mode: show the run of packets since
    // the last one and start a new run.
    virtual void PublishCiRun() = 0;
};
