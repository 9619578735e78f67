#pragma once

#include "framework/core/FrameworkRoot.h"

namespace orvo {

// The framework root of the desktop build: the desktop has no native plugin to start or stop.
class DesktopRoot : public FrameworkRoot {
  protected:
    void OnInitialize() override {}
    void OnQuit() override {}
};

}  // namespace orvo
