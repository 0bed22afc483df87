#pragma once
// The single document. The system keeps no document data: all state lives in
// the view, the devices and the settings. The document carries the busy
// millisecond delay that command files and chip classes use.
class CLumbraDoc {
public:
    // Spins on the calling thread, without sleeping or handling events,
    // until the program's clock has moved on by the given milliseconds.
    static void Delay(unsigned milliseconds);
};
