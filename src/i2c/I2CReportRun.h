#pragma once
// One run of a repeated task on the calling thread: a register command
// looped many times, say. The first I2C failure of the run is reported as
// always; a failure like one reported already in the run (the same device,
// direction and code, whatever the sub-address) is counted and not shown
// again, so a chip that stops answering brings one report per run, not one
// per pass. A clock held past its time-out and the busy bus after it are one
// failure of the bus. The bus asks the run of its thread before it shows a report.
// After a time-out or a busy bus the run's action has ended: the bus fails
// every later transaction of the run at once, without touching the wire,
// and that failure is counted into the one shown.
// Runs nest: an inner run is part of the outer one.
#include "platform/WinTypes.h"

#include <vector>

class CI2CReportRun {
public:
    CI2CReportRun();
    ~CI2CReportRun();
    CI2CReportRun(const CI2CReportRun&) = delete;
    CI2CReportRun& operator=(const CI2CReportRun&) = delete;

    // For the bus: true when the calling thread runs a run that has shown
    // this failure already; it is then counted and not shown. The first of
    // its kind is noted and shown.
    static bool Absorbs(bool isWrite, BYTE dev, int err);
    // For the bus: a transaction of the calling thread's run (if any) met a
    // held bus (a clock time-out or a busy bus); and whether that happened.
    static void NoteBusHeld();
    static bool BusHeld();

    // Failures handed to the run so far, shown or not.
    unsigned Failures() const { return m_outer ? m_outer->Failures() : m_failures; }
    // Of those, the ones not shown.
    unsigned Absorbed() const { return m_outer ? m_outer->Absorbed() : m_absorbed; }

private:
    struct CKind {
        bool isWrite;
        BYTE dev;
        int err;
        bool operator==(const CKind&) const = default;
    };
    // The run this one is part of; null for the outermost, which the
    // thread's failures go to.
    CI2CReportRun* m_outer;
    std::vector<CKind> m_shown;
    unsigned m_failures = 0;
    unsigned m_absorbed = 0;
    bool m_busHeld = false;
};
