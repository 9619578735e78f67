#pragma once

#include <string>
#include <vector>

namespace engine {

// How a clip goes on after its last frame.
enum class SpriteWrapMode {
    Loop,      // back to the first frame
    Once,      // stop on the last frame
    PingPong,  // back and forth
    Single,    // show the first frame and stop
};

// A named run of sprite names shown at a frame rate.
struct SpriteAnimationClip {
    std::string name;
    std::vector<std::string> frames;
    float fps = 30.0f;
    SpriteWrapMode wrapMode = SpriteWrapMode::Loop;
};

}  // namespace engine
