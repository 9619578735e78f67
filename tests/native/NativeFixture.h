#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/MainThreadQueue.h"
#include "native/OrvoFoundation.h"
#include "native/OrvoLog.h"

namespace native::testing {

// Answers the plugin posted, in the order the main thread delivered them.
struct Answers {
    struct Answer {
        int id;
        std::string text;  // "<null>" for a null text
    };
    static std::vector<Answer>& List() {
        static std::vector<Answer> list;
        return list;
    }
    static void Callback(int id, const char* text) {
        List().push_back({id, text != nullptr ? std::string(text) : std::string("<null>")});
    }
};

// A started plugin with an empty main-thread queue and the loggers at their start level.
class NativeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::MainThreadQueue::Instance().Clear();
        OrvoFoundation::Start();
        Answers::List().clear();
    }
    void TearDown() override {
        OrvoFoundation::Stop();
        engine::MainThreadQueue::Instance().Clear();
        OrvoLog::Foundation().SetLevel(OrvoLog::kInitialLevel);
        OrvoLog::GameCenter().SetLevel(OrvoLog::kInitialLevel);
        Answers::List().clear();
    }
    static int Drain() { return engine::MainThreadQueue::Instance().Drain(); }
};

}  // namespace native::testing
