#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/math/Color32.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/GlGraphicsDevice.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderDriver.h"
#include "engine/testing/HeadlessRuntime.h"

namespace engine {

// A headless engine drawing through OpenGL into a hidden 320x240 window (Mesa under Xvfb), with
// pixel read-back. Skipped without a display.
class GlRenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display";
        Screen::Reset();
        Screen::SetResolution(kWidth, kHeight, false);
        ASSERT_TRUE(window_.Open("blocktime render test", true));
        device_ = std::make_unique<GlGraphicsDevice>();
        GraphicsDevice::Install(device_.get());
        engine_ = std::make_unique<HeadlessRuntime>();
        driver_ = std::make_unique<RenderDriver>(engine_->runtime());
    }
    void TearDown() override {
        driver_.reset();
        engine_.reset();
        GraphicsDevice::Install(nullptr);
        device_.reset();
        window_.Close();
        Screen::Reset();
    }

    void Frame() { engine_->StepFrames(1); }
    // Return the window pixel at (x, y) from the bottom left.
    Color32 Pixel(int x, int y) {
        std::vector<Color32> pixels;
        EXPECT_TRUE(device_->ReadPixels(nullptr, {x, y, 1, 1}, pixels));
        return pixels.empty() ? Color32{} : pixels[0];
    }

    SdlWindow window_;
    std::unique_ptr<GlGraphicsDevice> device_;
    std::unique_ptr<HeadlessRuntime> engine_;
    std::unique_ptr<RenderDriver> driver_;
};

// Pixel colours compare exactly on channels: the test scenes draw flat colours.
inline bool SameColour(Color32 a, Color32 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace engine
