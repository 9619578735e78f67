#pragma once

#include <memory>
#include <vector>

#include "framework/tween/TimedAction.h"

namespace orvo {

// The children of a sequence or a parallel.
using ActionList = std::vector<std::shared_ptr<TimedAction>>;

// Raise ArgumentNullException naming the owner when a child is null: a null child would only
// fail once the composite reached it, in the middle of running.
void CheckChildren(const ActionList& actions, const char* owner);

}  // namespace orvo
