#pragma once
// Keeps the polling worker at its wait point for the length of a scope, so
// that work which touches the port outside a bus transaction (the port-mode
// probe, a new bit rate) never lands inside a worker iteration. Nothing is
// held when no worker runs or the scope is on the worker itself.
#include "i2c/I2CBus.h"

class CPollerHold {
public:
    // Raises CUserException, after telling the user, when the worker does not
    // pause in time.
    explicit CPollerHold(CI2CBus& bus) : m_bus(bus), m_held(bus.PausePoller()) {}
    ~CPollerHold()
    {
        if (m_held)
            m_bus.ResumePoller();
    }
    CPollerHold(const CPollerHold&) = delete;
    CPollerHold& operator=(const CPollerHold&) = delete;

private:
    CI2CBus& m_bus;
    bool m_held;
};
