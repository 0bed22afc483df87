#pragma once
// What a status-bit watch notifies once its bits have cleared: the idle
// update of the page that armed it; and, when the watch's read failed (it
// has reported the failure and disarmed), that the wait is over.
class CIdleUpdateTarget {
public:
    virtual ~CIdleUpdateTarget() = default;
    virtual int OnIdleUpdate() = 0;
    virtual void OnIdleFailed() {}
};
