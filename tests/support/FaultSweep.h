#pragma once
// The fault sweep: a tool's main path is run on a simulated module of its
// own, first clean, then once for every bus message the clean run made with
// one fault at that message (the address, the sub-address or a data byte
// left unacknowledged; the clock held past its time-out in a read). Every
// faulted run is held to the rules every tool keeps:
// - no bit is written to a chip that the program did not read from it (or
//   have it take) in that run, or that the clean run, where the user chose
//   the same things, did not write there too;
// - a fault that struck reaches the user, in one dialog per user action at
//   most (an I2C error report, or the stuck-clock notice of a time-out),
//   with no message of its own after it;
// - after a clock time-out nothing more goes onto the wire;
// - and what the row checks itself: nothing shown, counted, logged or left on
//   disk for a step that failed.
#include "i2c/I2CBus.h"
#include "sim/SimBoard.h"
#include "sim/SimFaults.h"
#include "support/BusFixture.h"
#include "support/TestContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where a faulted run met its fault; message -1 is the clean run, and
// kEveryChipGone a run where no chip answers its address from the start.
struct SweepFault {
    static constexpr int kEveryChipGone = -2;
    int message = -1;
    SimMessageFault kind = SimMessageFault::NackAddress;
    int dataIndex = 0;

    std::string Describe() const;
};

// One run of one (tool, path) on a rig of its own: the platform of a test, a
// simulated module with its traces on and a bus with zero delays. Modals
// nobody scripted get the default answers (Continue, Abort, Cancel).
class SweepCase {
public:
    SweepCase();
    virtual ~SweepCase() = default;
    SweepCase(const SweepCase&) = delete;
    SweepCase& operator=(const SweepCase&) = delete;

    // Brings the tool to where the path starts; its bus messages are not
    // swept.
    virtual void SetUp() {}
    // The path whose bus messages are swept.
    virtual void Run() = 0;
    // After a faulted run, beside the clean one: what the tool showed,
    // counted, logged or left on disk. Add failures with EXPECT_*.
    virtual void Check(const SweepCase& clean, const SweepFault& fault)
    {
        (void)clean;
        (void)fault;
    }
    // A write the tool makes of its own accord when a step failed (a FIFO
    // reset after a read that came short, say).
    virtual bool MayWrite(BYTE address, int reg, BYTE value) const
    {
        (void)address;
        (void)reg;
        (void)value;
        return false;
    }
    // I2C error reports and stuck-clock notices one fault may bring in this
    // path (the user actions it takes).
    virtual int MaxReports() const { return 1; }
    // A path that does one step over many items (a RAM read byte by byte,
    // say) may sweep the step at its first two items and its last only.
    virtual bool SamplesRepeats() const { return false; }

    // The bus events of Run(), and what the user was shown during it.
    const std::string& RunEvents() const { return m_events; }
    // The bus events of SetUp(), which are not swept.
    const std::string& SetUpEvents() const { return m_setUpEvents; }
    std::vector<CScriptedUiServices::Shown> ShownInRun() const;
    // Error reports of the run, the stuck-clock notice counted: it is the
    // report of the transaction that timed out.
    int ReportsInRun() const;
    // Its dialogs: the reports, and the messages, prompts and modal windows
    // beyond those of the clean run.
    int DialogsBeyond(const SweepCase& clean) const;

    // Runs SetUp, places the fault, runs the path; for the sweep.
    void Perform(const SweepFault& fault);

    CTestContext test;
    CSimBoard board{test.clock};
    CI2CBus bus{kTestLoopsPerUs};

private:
    std::string m_events;
    std::string m_setUpEvents;
    std::size_t m_shownBefore = 0;
};

struct SweepRow {
    const char* tool;
    const char* path;
    std::function<std::unique_ptr<SweepCase>()> make;
};

template <class Case>
SweepRow MakeSweepRow(const char* tool, const char* path)
{
    return {tool, path, [] { return std::unique_ptr<SweepCase>(std::make_unique<Case>()); }};
}

// Bus messages (each START or repeated START opens one) in a run's events.
inline int MessagesIn(const std::string& events)
{
    int messages = 0;
    for (std::size_t at = 0; at < events.size(); ++at)
        if (events[at] == 'S' && (at == 0 || events[at - 1] == ' ')
            && (at + 1 == events.size() || events[at + 1] == ' ' || events[at + 1] == 'r'))
            ++messages;
    return messages;
}

// The faults the sweep places on the messages of a clean run's events; with
// `sampleRepeats`, on the messages SampleRepeats keeps.
std::vector<SweepFault> SweepFaultsFor(const std::string& cleanEvents, bool sampleRepeats = false,
                                       bool registerWalks = false);

// Per message of a clean run, whether a sweep that samples repeats faults
// it: where four or more periods of up to eight messages follow one another
// alike (the same device, direction, sub-address and length; the data may
// differ), the first two periods and the last. With `registerWalks`, a
// write of the sub-address alone (where a read is to start) is alike
// whatever the register: a read of register after register is one step
// over many items.
std::vector<bool> SampleRepeats(const std::string& cleanEvents, bool registerWalks = false);

// Writes of `faulted` that break the rule on bits (empty when none), each
// as "dev 0xB8 reg 0x10: wrote 0x00 (bits 0x86 neither read nor chosen)".
std::vector<std::string> UnfoundedWrites(const std::string& cleanEvents, const std::string& faultedEvents,
                                         const std::function<bool(BYTE, int, BYTE)>& mayWrite);

// The whole sweep of one row.
void RunFaultSweep(const SweepRow& row);
