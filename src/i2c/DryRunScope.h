#pragma once
// A dry run: a page's load, its display, the record of what an unchanged
// apply would store, a run that finds which controls a byte decides. It
// works on the register shadow and the pages' members alone: nothing of it
// reaches the bus, another device, a log, a counter, a timer or another
// window. A hook whose work goes beyond the shadow (another device's
// setting) is called by an apply's write step only, never inside a scope.
//
// The page's data path holds a scope over each dry run (scopes nest; each
// thread has its own). The bus asks at every transaction: one begun inside
// a dry run is refused before the wire, with no report, no log and no
// count, by a CDryRunRefusal thrown past every caller to whoever holds the
// scope. A trial (a control's move tried over the shadow, its handler
// included) expects such attempts: it reads them as the move acting beyond
// the shadow. Outside a trial the attempt is a fault of the program, handed
// to the watch the tests install as a failure.
//
// A trial that names its page's device records the move's transactions
// with that device instead, when it is the innermost scope: a write's
// bytes are noted, a read is answered with the byte the trial's shadow
// holds at that sub-address (a register the shadow does not know then
// takes the patterns the run gives it, so a move whose bytes come from
// reading it waits for it, as it would wait on the chip that refused it)
// or, past the shadow, with a fixed byte; a wait ends at once. Nothing of
// it reaches the wire, the polling worker, a log, a counter or a report.
// Up to a cap: a move that goes on past it (a loop polling a status that
// never changes) is refused there as any other. A watch the move would arm
// for the idle steps (a chip operation whose end they read from the chip)
// is noted with the transactions and left unarmed, and so is a choice of
// the page an apply hands to the program outside the shadow (the polling
// worker's access): the page's own, no byte of the chip's.
#include "platform/WinTypes.h"

#include <cstddef>
#include <functional>
#include <vector>

// A transaction (or a wait, or a watch armed) a trial recorded in place of
// the wire.
struct CTriedTransfer {
    enum class Kind { Write, Read, Wait, Watch, Setting };
    Kind kind = Kind::Write;
    BYTE dev = 0;
    DWORD sub = 0;
    // The sub-address steps from one byte to the next.
    bool stepsSub = true;
    // A write's bytes, a read's answer; a wait's length in milliseconds
    // is its sub, a watch's register its sub, a setting's name its sub and
    // its value its one byte.
    std::vector<BYTE> bytes;
    bool operator==(const CTriedTransfer&) const = default;
};

class CDryRunScope {
public:
    using Watch = void (*)();
    // A control's move tried inside a dry run; `device`, the address of the
    // page's own device, whose transactions the trial records (-1: none).
    struct Trial {
        int device = -1;
        // The byte a read of `sub` is answered with; null (or false): the
        // fixed byte.
        std::function<bool(DWORD sub, BYTE* byte)> answer;
    };
    // The transactions and waits a trial records at most.
    static constexpr std::size_t kTrialTransferCap = 512;
    // What a recorded read past the trial's shadow answers.
    static constexpr BYTE kTrialReadAnswer = 0x00;

    CDryRunScope();
    explicit CDryRunScope(Trial trial);
    ~CDryRunScope();
    CDryRunScope(const CDryRunScope&) = delete;
    CDryRunScope& operator=(const CDryRunScope&) = delete;

    // The calling thread is inside a dry run.
    static bool Held();
    // For work beyond the shadow (another device, the polling worker, a
    // timer): true inside a dry run, where the caller leaves it undone; the
    // attempt is noted for the trial that may be running.
    static bool Refuses();
    // Called by the bus as a transaction begins on the calling thread (and
    // by a wait between transactions, a page read): true when it is refused
    // (the caller throws CDryRunRefusal).
    static bool RefusesBus();
    // Called by the bus as a transaction begins, before RefusesBus: true
    // when the innermost scope is a trial of `dev` under its cap, which has
    // recorded the transfer (a read's `out` then holds its answer).
    static bool RecordsWrite(BYTE dev, DWORD sub, const BYTE* data, int count, bool stepsSub);
    static bool RecordsRead(BYTE dev, DWORD sub, BYTE* out, int count, bool stepsSub);
    // Called by a wait: true when the innermost scope is a trial that
    // records, which has noted it; the wait then ends at once.
    static bool RecordsWait(DWORD milliseconds);
    // Called by a page about to arm an idle watch of register `sub` of
    // `dev`, whose steps read the chip and show what they read, nothing of
    // the shadow: true when the innermost scope is a trial of `dev` that
    // records, which has noted it; the caller then arms nothing.
    static bool RecordsWatch(BYTE dev, DWORD sub);
    // Called by an apply's hook about to hand the page's choice `value` of
    // `setting` to the program outside the shadow: true when the innermost
    // scope is a trial that records, which has noted it; the caller then
    // hands nothing over.
    static bool RecordsSetting(DWORD setting, BYTE value);
    // Attempts beyond the shadow the calling thread made inside dry runs so
    // far: a trial compares the count before and after its move.
    static unsigned Attempts();
    // What meets a transaction inside a dry run outside a trial (null:
    // nothing); returns the watch it replaces.
    static Watch SetWatch(Watch watch);

    // What this trial recorded so far, in order.
    const std::vector<CTriedTransfer>& Recorded() const { return m_recorded; }

private:
    // The innermost scope of the calling thread when it records a transfer
    // of `dev` (any device for a wait); null otherwise.
    static CDryRunScope* Recording(int dev);

    CDryRunScope* m_outer = nullptr;
    bool m_trial = false;
    int m_device = -1;
    std::function<bool(DWORD, BYTE*)> m_answer;
    std::vector<CTriedTransfer> m_recorded;
};

// A transaction refused inside a dry run. No caller on the way catches it:
// it is no failure of the chip, and nothing is reported.
struct CDryRunRefusal {};
