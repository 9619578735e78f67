/*
 * Reports a premature setting read, which still goes ahead where assertions are off.
 */
#include "framework/storage/CachedSettingProperty.h"

#include <cassert>

#include "engine/util/Debug.h"

namespace orvo {

void ReportReadBeforeLoad(const std::string& key) {
    const std::string message = "CachedSettingProperty '" + key +
                                "': read before the settings were loaded; the default it caches "
                                "hides the saved value";
    // Logged first because a failing assert aborts, and NDEBUG removes it.
    engine::Debug::LogError(message);
    assert(false && "a setting was read before the settings were loaded");
}

}  // namespace orvo
