#pragma once

#include "engine/core/MonoBehaviour.h"

namespace orvo {

// What covers the screen behind the dialogs. The game provides the concrete shade; its Show
// and Hide call BeginShow and BeginHide first and act only when those return true.
class DialogShade : public engine::MonoBehaviour {
  public:
    virtual bool Show() = 0;
    virtual bool Hide() = 0;

    bool IsShown() const { return shown; }

  protected:
    // Mark shown; false when it already was.
    bool BeginShow() {
        if (shown) return false;
        shown = true;
        return true;
    }
    // Mark hidden; false when it already was.
    bool BeginHide() {
        if (!shown) return false;
        shown = false;
        return true;
    }

    bool shown = false;
};

}  // namespace orvo
