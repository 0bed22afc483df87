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
// a dry run is handed to the watch, which the tests install as a failure;
// the program installs none, and such a transaction goes on as any other.
class CDryRunScope {
public:
    using Watch = void (*)();

    CDryRunScope();
    ~CDryRunScope();
    CDryRunScope(const CDryRunScope&) = delete;
    CDryRunScope& operator=(const CDryRunScope&) = delete;

    // The calling thread is inside a dry run.
    static bool Held();
    // Called by the bus as a transaction begins on the calling thread.
    static void NoteBusTransaction();
    // What meets a transaction inside a dry run (null: nothing); returns
    // the watch it replaces.
    static Watch SetWatch(Watch watch);
};
