#pragma once
// A busy-wait delay of a fixed number of microseconds, fine enough for the
// few-microsecond half-bit times of the bus. At construction it measures how
// many turns of a counting loop the processor makes per microsecond, in a
// thread of its own at the highest priority the system grants, and turns the
// delay into a loop count (what the bit-rate dialog shows). A wait ends on
// the clock, so it is never shorter than asked, however busy the machine is.
// A delay long enough gives the processor away for most of its length and
// spins only its end: the system wakes a sleeper late, never early, and the
// spin takes the wait to its exact end. How much sooner than the end it
// wakes itself is learnt from its own sleeps: the usual (median) lateness of
// a wake-up, so that most waits end close to their time with next to no
// spinning. On a busy machine a sleeper is woken sooner than a spinning
// thread is given the processor back, so a long wait sleeps whatever the
// load.
#include "platform/WinTypes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

class CDelay {
public:
    static constexpr DWORD kCalibrationCount = 10'000'000;
    // Bound on the calibration runs: a platform that never yields a rate (or
    // refuses a call, which ends the calibration at once) gets the fallback
    // rate, which no processor reaches, so delays are then at least as long
    // as asked.
    static constexpr int kMaxCalibrationRuns = 8;
    static constexpr double kFallbackLoopsPerUs = 5000.0;

    explicit CDelay(DWORD us);
    // A delay on a rate measured before (no calibration run).
    CDelay(DWORD us, double loopsPerUs);
    virtual ~CDelay() = default;

    // Waits for the delay on the clock, sleeping through most of a long
    // one; returns the turns the spin took.
    DWORD Wait() const;
    // How late the system usually wakes a sleeper of this delay: learnt from
    // its sleeps, the clock's estimate until the first. A wait sleeps when
    // the delay is at least kMinSleep and no shorter than this lateness; it
    // sleeps for the delay less this (less half the delay at most), and
    // spins the rest.
    std::chrono::nanoseconds WakeLateness() const;
    static constexpr std::chrono::microseconds kMinSleep{20};
    DWORD GetDelay() const { return m_us; }
    DWORD GetLoopCount() const { return m_loops; }
    double GetLoopsPerUs() const { return m_loopsPerUs; }

    double Calibrate();
    void Start();

    // What one calibration thread run hands back.
    struct Run {
        DWORD calibrationCount = 0;
        double loopsPerUs = 0.0;
        std::string failure; // a message, or empty
    };

private:
    void SetLoops();
    void ShowFailure(const std::string& text);

    double m_loopsPerUs = 0.0;
    DWORD m_us = 0;
    DWORD m_loops = 0;
    DWORD m_calibrationCount = kCalibrationCount;
    bool m_platformFailed = false; // a run failed on a platform call
    // The learnt lateness in nanoseconds; -1 before the first sleep.
    mutable std::atomic<std::int64_t> m_lateNs{-1};
};

// The calibration thread's procedure.
void do_delay_thread(CDelay::Run* run);
