#pragma once
// A decoder's VBI FIFO: whole records go in from the chip's slicer (from
// tests, for now); the host takes them out a byte at a time. A record that
// does not fit into the free space is dropped whole.
#include "platform/WinTypes.h"

#include <deque>
#include <vector>

class CSimVbiFifo {
public:
    explicit CSimVbiFifo(int capacity) : m_capacity(capacity) {}

    // false: the record did not fit and was dropped (an overflow).
    bool Push(const std::vector<BYTE>& record);
    // The oldest byte; an empty FIFO reads 0.
    BYTE Pop();
    void Reset() { m_bytes.clear(); }
    int Bytes() const { return static_cast<int>(m_bytes.size()); }
    // Whole 16-bit words waiting, as the count register states them.
    BYTE WordCount() const;
    int Capacity() const { return m_capacity; }

private:
    int m_capacity;
    std::deque<BYTE> m_bytes;
};
