#include "engine/platform/QuitSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace engine {
namespace {

TEST(QuitSignalsTest, InterruptAndTerminateBecomeAQuitRequest) {
    ASSERT_TRUE(QuitSignals::Install());
    for (int number : {SIGINT, SIGTERM}) {
        QuitSignals::Clear();
        EXPECT_FALSE(QuitSignals::received());
        ASSERT_EQ(raise(number), 0);
        EXPECT_TRUE(QuitSignals::received()) << number;
        EXPECT_EQ(QuitSignals::lastSignal(), number);
    }
    QuitSignals::Uninstall();
    QuitSignals::Clear();
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "the previous handler is back";
}

}  // namespace
}  // namespace engine
