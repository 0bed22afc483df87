#pragma once
// The single document. The system keeps no document data: all state lives in
// the view, the devices and the settings. The document carries the busy
// millisecond delay that command files and chip classes use.
class CLumbraDoc {
public:
    // Spins on the calling thread until the program's clock has moved on by
    // the given milliseconds. Within a long task on the window's thread the
    // windows go on painting, and the wait ends early once the user has
    // stopped the task (which then ends after this step).
    static void Delay(unsigned milliseconds);
    // The same for a wait that is part of a step and must run whole (a
    // reset held for its time before it is released): the user's stop is
    // taken, and acted on after the step.
    static void Hold(unsigned milliseconds);
};
