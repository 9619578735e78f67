#pragma once

#include "framework/core/FrameworkSettings.h"

namespace orvo {

// The settings asset of the desktop build: the framework settings plus the window defaults.
class PlatformSettings : public FrameworkSettings {
  public:
    // Whether a memory warning from the system unloads unused assets and collects memory.
    bool handleMemoryWarnings = true;
    bool defaultFullScreen = true;
    bool resizableWindow = true;
    int defaultScreenWidth = 1080;
    int defaultScreenHeight = 1920;
};

}  // namespace orvo
