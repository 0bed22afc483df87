#pragma once
// The start-up choice of the port back-end, from the environment the program
// was started in: LUMBRA_PORT names the back-end, LUMBRA_SIM_VCD the
// waveform file of the simulated module.
#include "platform/PortChoice.h"

#include <optional>

// Exit code of a program that could not use the port it was given.
constexpr int kUnusablePortExitCode = 1;

// The chosen back-end, or nothing when the choice cannot be used: the reason
// has then been told on standard error and in a message box, and the caller
// ends the program with kUnusablePortExitCode. It never falls back to another
// back-end.
std::optional<CPortChoice> ChoosePortFromEnvironment(IClock& clock);
