/*
 * Raises real signals in the test process to check that the handlers record them, that
 * uninstalling restores the default action, and that a second signal still kills.
 */
#include "engine/platform/QuitSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(QuitSignalsTest, InterruptTerminateAndHangupBecomeAQuitRequest) {
    ASSERT_TRUE(QuitSignals::Install());
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        // Without this, the flag from the previous signal would let a later one pass unhandled.
        QuitSignals::Clear();
        EXPECT_FALSE(QuitSignals::received());
        ASSERT_EQ(raise(number), 0);
        EXPECT_TRUE(QuitSignals::received()) << number;
        EXPECT_EQ(QuitSignals::lastSignal(), number);
    }
    QuitSignals::Uninstall();
    QuitSignals::Clear();
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        sigaction(number, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << "the previous handler is back for " << number;
    }
}

TEST(QuitSignalsDeathTest, SecondSignalEndsAHangingQuit) {
    // The block runs in a child process, so the fatal second signal spares the test runner.
    EXPECT_EXIT(
        {
            QuitSignals::Install();
            QuitSignals::Clear();
            raise(SIGTERM);
            raise(SIGTERM);
            std::_Exit(0);  // not reached
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace engine
