#pragma once
// The calling thread's last gesture met a held bus, and the activation that
// follows it goes no further onto the bus until the user presses a key or a
// button. A fresh session (each test of a test program) starts without it.
void EndHeldAftermath();
