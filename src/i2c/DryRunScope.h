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
class CDryRunScope {
public:
    using Watch = void (*)();
    // A control's move tried inside a dry run.
    struct Trial {};

    CDryRunScope();
    explicit CDryRunScope(Trial);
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
    // Attempts beyond the shadow the calling thread made inside dry runs so
    // far: a trial compares the count before and after its move.
    static unsigned Attempts();
    // What meets a transaction inside a dry run outside a trial (null:
    // nothing); returns the watch it replaces.
    static Watch SetWatch(Watch watch);

private:
    bool m_trial = false;
};

// A transaction refused inside a dry run. No caller on the way catches it:
// it is no failure of the chip, and nothing is reported.
struct CDryRunRefusal {};
