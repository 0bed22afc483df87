#pragma once
// What the idle upload step, and a chip family that uploads its own FIFO,
// ask of the Read VBI FIFO window: whether it waits for a full FIFO, its
// status texts and buttons, the buffer the upload goes into, and the output
// and comparison of the bytes uploaded.
#include "platform/WinTypes.h"

#include <string>

class IReadVbiFifoObserver {
public:
    virtual ~IReadVbiFifoObserver() = default;
    virtual bool IsWaitingForFifo() const = 0;
    virtual void SetWaitingForFifo(bool waiting) = 0;
    virtual bool IsStopRequested() const = 0;
    virtual void ShowFifoCount(DWORD count) = 0;
    // Stores the number of bytes uploaded, at most the buffer's size;
    // returns what was stored.
    virtual DWORD SetByteCount(DWORD count) = 0;
    virtual BYTE* GetUploadBuffer() = 0;
    virtual DWORD GetUploadBufferSize() const = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    virtual void OutputFifoData() = 0;
    virtual int CompareWithExpected() = 0;
};
