/*
 * Checks that a LogCapture takes each entry for itself while it lives and puts the replaced sink
 * back when its scope ends.
 */
#include <gtest/gtest.h>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TEST(DebugTest, CaptureSeesEveryLevelAndRestoresThePreviousSink) {
    std::vector<LogEntry> outer;
    auto previous = Debug::SetSink([&](const LogEntry& e) { outer.push_back(e); });
    {
        LogCapture capture;
        Debug::Log("a");
        Debug::LogWarning("b");
        Debug::LogError("c");
        Debug::LogException(InvalidOperationException("d"));
        EXPECT_EQ(capture.Entries().size(), 4u);
        EXPECT_TRUE(capture.Contains(LogType::Exception, "InvalidOperationException: d"));
        EXPECT_EQ(capture.Count(LogType::Warning), 1);
    }
    // The capture is gone, so this entry reaches outer. The four above did not, hence a size of 1.
    Debug::Log("after");
    Debug::SetSink(std::move(previous));
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].message, "after");
}

}  // namespace
}  // namespace engine
