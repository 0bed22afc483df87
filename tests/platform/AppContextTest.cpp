// The application context: services come from the installed context, a
// missing one is a clear internal error, and a test's context is undone.
#include "platform/AppContext.h"

#include "platform/PortIo.h"
#include "sim/SimBoard.h"

#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

// Installs a context with no services, then checks that each accessor throws a logic_error with
// its own text, while SettingsOrNull() and Bus() return null instead.
TEST(AppContext, AMissingServiceNamesItself)
{
    CAppContext empty;
    CAppContext* previous = empty.Install();
    struct Case {
        const char* text;
        std::function<void()> use;
    };
    // The last case goes through the free port function, which must fail with the same Port()
    // text.
    const Case cases[] = {
        {"CAppContext::Port()->Not installed.", [] { Ctx().Port(); }},
        {"CAppContext::Clock()->Not installed.", [] { Ctx().Clock(); }},
        {"CAppContext::Ui()->Not installed.", [] { Ctx().Ui(); }},
        {"CAppContext::Exit()->Not installed.", [] { Ctx().Exit(); }},
        {"CAppContext::Port()->Not installed.", [] { DlPortReadPortUchar(kLptStatus); }},
    };
    for (const Case& c : cases) {
        try {
            c.use();
            // Reached only if use() returned normally; the failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    EXPECT_EQ(Ctx().SettingsOrNull(), nullptr);
    EXPECT_EQ(Ctx().Bus(), nullptr);
    // Install() returns the context it displaces, so this one call restores the earlier context
    // and proves empty was still current.
    EXPECT_EQ(previous->Install(), &empty);
}

TEST(AppContext, PortAccessGoesToTheInstalledBackEnd)
{
    CManualClock clock;
    CSimBoard board(clock);
    board.EnableTraces(true);
    CAppContext context;
    context.SetPort(&board);
    CAppContext* previous = context.Install();
    EXPECT_EQ(&CAppContext::Current(), &context);

    DlPortWritePortUchar(kLptControl, 0x00);
    EXPECT_EQ(DlPortReadPortUchar(kLptStatus), 0x80);
    // One entry per access, in order: W or R, the hex port, then the byte, so writing 0x00 to 37A
    // gives W37A=00.
    EXPECT_EQ(board.PortTrace(), "W37A=00 R379=80");

    previous->Install();
    EXPECT_EQ(&CAppContext::Current(), previous);
}
