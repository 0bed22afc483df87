#pragma once
// A measurement a decoder page asks the chip for: the page writes 1 to the
// status-request register (0x97), and a status-bit watch, stepped by the
// idle loop, waits until the chip clears bit 0 again; then the page reads
// what the chip latched. "Capture" (1000) starts it, "Cancel" (1003) holds
// the watch. A measurement that cannot be started, or whose watch fails on
// the bus, ends as Cancel does. The watch never outlives the page, and it
// is held when the sheet's window closes (the sheet disarms it).
#include "device/RegStatusBit.h"

#include <initializer_list>

class CMyPage;

class CVidDecCapture {
public:
    static constexpr BYTE kStatusRequest = 0x97;
    static constexpr BYTE kRequestBit = 0x01;

    CVidDecCapture(CMyPage* page, BYTE i2cAddress);
    ~CVidDecCapture();
    CVidDecCapture(const CVidDecCapture&) = delete;
    CVidDecCapture& operator=(const CVidDecCapture&) = delete;

    // The buttons as a page shows them first: Capture as `canCapture` says,
    // Cancel disabled.
    void ShowIdle(bool canCapture = true);
    // Capture: empties the result box and starts the chip's measurement.
    void Start(int resultId);
    // Cancel: the watch ends at its next step without reading.
    void Cancel();
    // The measurement is over (done or failed): Capture enabled, Cancel not.
    void End();
    // What the chip latched, read one register each, low register first:
    // high * 256 + low in `latched`. When a read fails (it is reported) no
    // number was measured: the result boxes are emptied, the measurement
    // ends, and the result is false.
    bool ReadLatched(BYTE lowReg, BYTE highReg, int* latched, std::initializer_list<int> resultIds);

    CRegStatusBit& Watch() { return m_watch; }

private:
    CMyPage* m_page;
    CRegStatusBit m_watch;
};
