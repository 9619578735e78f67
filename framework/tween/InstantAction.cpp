#include "framework/tween/InstantAction.h"

namespace orvo {

void InstantAction::Step(float /*dt*/) {
    Update(1.0f);
}

}  // namespace orvo
