#pragma once
// One run of reports: a user's gesture, or one pass of a repeating task. The
// first I2C failure of the run is reported as always; a failure like one
// reported already in the run (by default the same device, direction and
// code, whatever the sub-address) is counted and not shown again, so a chip
// that stops answering brings one report per run, not one per pass. A clock
// held past its time-out and the busy bus after it are one failure of the
// bus. The bus asks the run of its thread before it shows a report.
//
// A gesture run is opened where a gesture enters the program (the dialogs'
// message map, menu commands, window activation) and where a repeating task
// starts a pass; it stands on its own whatever runs the thread holds (a
// gesture inside the modal loop of another one is a gesture of its own).
// Any other run nests: it is part of the run around it and adds its own
// merge rule (a failure is shown only when no run around it has shown one
// alike); its counts are those of its own span.
//
// Runs on different threads share what they show: while a run of one
// thread has shown (or queued) a report of a device, that device's failures
// on any other thread are counted and not shown; the same for a held bus.
//
// After a time-out or a busy bus the run's action has ended: the bus fails
// every later transaction of the run at once, without touching the wire,
// and that failure is counted into the one shown.
#include "platform/WinTypes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CI2CReportRun {
public:
    // Which failures of a run count as alike.
    enum class Merge {
        Kind,   // the same device, direction and code
        Device, // the same device: one report per device that fails
        All,    // any two: the run shows its first failure only
    };
    struct Gesture {};

    // shownBefore: with Merge::All, an earlier part of the same task (a pass
    // before this one) has shown the task's report already; a held bus is
    // still told, as it needs the user's hand on the module.
    explicit CI2CReportRun(Merge merge = Merge::Kind, bool shownBefore = false);
    // A gesture or a pass of a repeating task: a run of its own.
    // Its failures of one device are one report, whatever their kind.
    explicit CI2CReportRun(Gesture, Merge merge = Merge::Device);
    // A window's activation: a gesture of its own, unless it comes of the
    // gesture before it (a dialog of that gesture closing activates the
    // window again). Inside that gesture's run it is part of the run; right
    // after a gesture that met a held bus, with no key or click of the
    // user's between, that gesture's action has ended and the activation
    // goes no further onto the bus either.
    struct Activation {};
    explicit CI2CReportRun(Activation);
    ~CI2CReportRun();
    CI2CReportRun(const CI2CReportRun&) = delete;
    CI2CReportRun& operator=(const CI2CReportRun&) = delete;

    // For the bus: true when the failure is not to be shown: the calling
    // thread's run has shown one alike, or another thread's run has shown
    // (or queued) one of the same device or of a held bus. Counted either
    // way; the first of its kind is noted and shown.
    static bool Absorbs(bool isWrite, BYTE dev, int err);
    // For the bus: a failure counted into the calling thread's runs that is
    // never shown (a transaction refused at once on a held bus).
    static void Count(bool isWrite, BYTE dev, int err);
    // For the bus: a transaction of the calling thread's run (if any) met a
    // held bus (a clock time-out or a busy bus).
    static void NoteBusHeld();
    // For the bus: the polling worker did not pause for a transaction of
    // the calling thread's run, which was told: the rest of the run's
    // action fails at once, off the wire, told by that message.
    static void NotePauseFailed();
    // Whether the calling thread's run met a worker that did not pause.
    static bool ThreadPauseFailed();

    // A report queued by a thread stands for its device (or for the held
    // bus) until the user has answered it: the token is held meanwhile.
    // Until it is shown, an action on another thread whose failure it
    // stands for tells its lines (SetLine) in it, not in a message of its
    // own.
    static std::shared_ptr<void> HoldShown(bool isWrite, BYTE dev, int err);
    // As the report held by `held` is shown: the lines other threads'
    // actions told in it, one a line (empty when none). None are added
    // after this.
    static std::string LinesToldWith(const std::shared_ptr<void>& held);
    // For the bus: what the calling thread's gesture (its outermost run)
    // keeps until it ends, its hold on the polling worker; null outside a
    // run.
    static std::shared_ptr<void>* GestureKeep();
    // A report another thread queued is being shown on the calling thread,
    // inside its gesture: for the rest of the gesture it is the gesture's
    // report of that device, as if the gesture had met the failure itself.
    // Its text carries none of the gesture's lines. (A held bus is the
    // bus's state, not a device's: its notice is not taken in.)
    static void StandsInRun(bool isWrite, BYTE dev, int err);

    // Where the action stands, told in the report of a held bus, which
    // ends the action there ("stopped at pass 12 of 999: the clock was
    // held"). The innermost run that says one is told.
    void SetWhere(std::string where);
    // The line of what a failure means for the action ("C-RAM not dumped"),
    // told in the run's report in place of a message of its own; a later
    // call replaces it (a loop names the item it is at). The innermost run
    // that set one is told: a step whose failure does not mean it (a
    // restore after the work was done) sets an empty one.
    void SetLine(std::string line);
    // The lines a report of the calling thread's runs carries for `err`,
    // outermost first (empty when no run has any).
    static std::string ReportLines(int err);

    // Failures handed to the run so far, shown or not.
    unsigned Failures() const { return m_failures; }
    // Of those, the ones not shown.
    unsigned Absorbed() const { return m_absorbed; }
    // Whether the run (or its task, with shownBefore) showed a report, or
    // one of its failures was shown by another thread's report.
    bool ShownAny() const { return m_shownAny; }
    // Whether a report this thread showed in the run told the run's lines
    // (SetLine): its own report, or the one an alike failure was merged
    // into. A failure that another thread's report stood for (or a held bus
    // another thread's notice tells) told none: the caller says its
    // follow-up line itself; one another thread queued and has not shown
    // yet tells it.
    bool LineTold() const { return m_lineTold; }
    // Whether the run met a clock held past its time-out or a busy bus: the
    // action it serves goes no further onto the bus.
    bool BusHeld() const { return m_busHeld; }
    // Whether the run met a polling worker that did not pause: the rest of
    // its action fails at once, and a loop ends there.
    bool PauseFailed() const { return m_pauseFailed; }
    // Whether a chip of the run did not answer its own address: gone from
    // the bus (or never on it). A loop over it ends there; its one report
    // has told it.
    bool ChipGone() const { return m_chipGone; }
    // BusHeld of the calling thread's run; false outside a run. For a step
    // deep inside an action that must not go on into a held bus.
    static bool ThreadBusHeld();
    // Whether the calling thread's gesture (its outermost run) showed a
    // report; false outside a run. A follow-up message of a failed action
    // is then told in that report, not in a second dialog.
    static bool ThreadShownAny();
    // Failures of one device in the run, shown or not.
    unsigned FailuresOf(BYTE dev) const;
    // Per device, in the order they first failed, the failures not shown;
    // the report a held bus merges into its notice is not one of them.
    std::vector<std::pair<BYTE, unsigned>> AbsorbedByDevice() const;

private:
    struct CKind {
        bool isWrite;
        BYTE dev;
        int err;
        bool operator==(const CKind&) const = default;
    };
    struct CDeviceCount {
        BYTE dev;
        unsigned failures;
        unsigned absorbed;
    };
    CKind KindOf(bool isWrite, BYTE dev, int err) const;
    CDeviceCount& CountOf(BYTE dev);
    bool HasShown(const CKind& kind) const;
    void Note(BYTE dev, bool notice, bool busHeld, bool absorbed, bool told);
    bool HasAdopted(const CKind& kind) const;

    // The run this one is part of; null for a gesture (or the outermost).
    CI2CReportRun* m_outer;
    // A gesture's or activation's: what it leaves the activations after it.
    bool m_leavesAftermath = false;
    // A gesture's: the run the thread held before it, back when it ends.
    CI2CReportRun* m_hidden = nullptr;
    Merge m_merge;
    bool m_shownBefore = false;
    std::vector<CKind> m_shown;
    // Reports other threads queued, shown inside this run: they stand for
    // their kind of failure, but told none of the run's lines.
    std::vector<CKind> m_adopted;
    std::vector<CDeviceCount> m_devices;
    // The outermost's: what it stands for on other threads.
    std::vector<int> m_claims;
    std::string m_where;
    std::string m_line;
    bool m_lineSet = false;
    unsigned m_failures = 0;
    unsigned m_absorbed = 0;
    bool m_busHeld = false;
    bool m_pauseFailed = false;
    bool m_chipGone = false;
    bool m_shownAny = false;
    // Let go when the run ends.
    std::shared_ptr<void> m_keep;
    bool m_lineTold = false;
};
