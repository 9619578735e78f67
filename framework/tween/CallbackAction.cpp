#include "framework/tween/CallbackAction.h"

namespace orvo {

void CallbackAction::Update(float /*t*/) {
    if (runState_ < 0) return;
    // Marked done first: a callback that throws must not run again on the next update.
    if (runState_ == 0) runState_ = -1;
    Execute();
}

void CallbackAction::Execute() {
    if (callback_) callback_();
}

}  // namespace orvo
