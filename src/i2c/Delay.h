#pragma once
// A busy-wait delay of a fixed number of microseconds, fine enough for the
// few-microsecond half-bit times of the bus. At construction it measures how
// many turns of a counting loop the processor makes per microsecond, in a
// thread of its own at the highest priority the system grants, and turns the
// delay into a loop count (what the bit-rate dialog shows). A wait ends on
// the clock, so it is never shorter than asked, however busy the machine is.
// A delay long enough gives the processor away for most of its length and
// spins only its end: the system wakes a sleeper late, never early, and the
// spin takes the wait to its exact end.
#include "platform/WinTypes.h"

#include <chrono>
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
    // What a wait keeps for its spin: the clock's usual sleep overshoot
    // with a guard. A wait sleeps only when the delay is at least twice
    // this; it then sleeps for the delay less this.
    static std::chrono::nanoseconds SleepMargin();
    static constexpr std::chrono::microseconds kSleepGuard{10};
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
};

// The calibration thread's procedure.
void do_delay_thread(CDelay::Run* run);
