#include "engine/testing/HeadlessRuntime.h"

#include <cmath>

#include "engine/sprite/SpriteAnimationBindings.h"
#include "engine/text/Font.h"

namespace engine {

HeadlessRuntime::HeadlessRuntime(double frameDelta, RuntimeOptions options)
    : runtime_(Manual(options)),
      animation_(runtime_),
      particles_(runtime_),
      audio_(std::make_unique<AudioDriver>(runtime_, AudioOutput::Null())),
      frameDelta_(frameDelta) {
    // Headless runs load what the game loads.
    RegisterSpriteAnimationBindings();
    Font::RegisterLoaders();
}

HeadlessRuntime::~HeadlessRuntime() = default;

void HeadlessRuntime::SetAudioOutput(const AudioOutput& output) {
    audio_.reset();
    audio_ = std::make_unique<AudioDriver>(runtime_, output);
}

void HeadlessRuntime::StepFrames(int n) {
    for (int i = 0; i < n; ++i)
        runtime_.Step(frameDelta_);
}

void HeadlessRuntime::StepSeconds(double seconds) {
    // The small slack keeps 0.1 s at 0.02 s a frame at five frames despite rounding.
    const double frames = std::ceil(seconds / frameDelta_ - 1e-9);
    StepFrames(frames < 1.0 ? 1 : static_cast<int>(frames));
}

}  // namespace engine
