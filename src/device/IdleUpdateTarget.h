#pragma once
// What a status-bit watch notifies once its bits have cleared: the idle
// update of the page that armed it.
class CIdleUpdateTarget {
public:
    virtual ~CIdleUpdateTarget() = default;
    virtual int OnIdleUpdate() = 0;
};
