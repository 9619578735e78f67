/*
 * Checks a composite's children up front and names the first null one by its zero-based position;
 * an empty list passes.
 */
#include "framework/tween/ActionList.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace orvo {

void CheckChildren(const ActionList& actions, const char* owner) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            throw engine::ArgumentNullException(std::string(owner) + ": child " +
                                                std::to_string(i) + " is null");
        }
    }
}

}  // namespace orvo
