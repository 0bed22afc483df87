/*
 * Reads both environment variables and hands them to ChoosePortBackend. Only CPortChoiceError
 * becomes a reported refusal with an empty result; other exceptions pass through.
 */
#include "platform/PortStartup.h"

#include "platform/AppContext.h"
#include "platform/UiServices.h"

#include <cstdio>
#include <cstdlib>

std::optional<CPortChoice> ChoosePortFromEnvironment(IClock& clock)
{
    try {
        return ChoosePortBackend(std::getenv("LUMBRA_PORT"), clock, std::getenv("LUMBRA_SIM_VCD"));
    } catch (const CPortChoiceError& e) {
        std::fprintf(stderr, "lumbra: %s\n", e.what());
        Ctx().Ui().MessageBox(e.what(), MsgIcon::Stop);
    }
    return std::nullopt;
}
