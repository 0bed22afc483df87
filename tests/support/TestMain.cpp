// Test programs that show windows need an application object; the offscreen
// platform lets them run without a display.
#include "i2c/DryRunScope.h"
#include "i2c/HeldAftermath.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace lumbra_test_main {

// Every test is a session of its own: what the last gesture of the test
// before left of a held bus does not reach into it.
class CFreshSession : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { EndHeldAftermath(); }
};

} // namespace lumbra_test_main

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new lumbra_test_main::CFreshSession);
    // A page's load, display or record that reaches the bus fails the test
    // that made it, whatever the test looks at.
    CDryRunScope::SetWatch([] {
        ADD_FAILURE() << "A bus transaction began inside a dry run (a page's load, display or record)";
    });
    return RUN_ALL_TESTS();
}
