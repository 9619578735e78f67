// Haptics on the desktop: player 0's pad rumbles; without a pad that can, nothing happens.

#include "native/OrvoHaptics.h"

#include "engine/input/Input.h"
#include "native/OrvoPlugin.h"

namespace native {

namespace {
// The row number is the style, so the order matters: ImpactPattern(1) returns {0.35, 0.6, 0.06}. A
// new row also needs a wider range check there.
constexpr HapticPattern kImpacts[] = {
    {0.0f, 0.35f, 0.04f},
    {0.35f, 0.6f, 0.06f},
    {0.8f, 1.0f, 0.09f},
};
// Indexed by the notification type in the same way, with its range check in NotificationPattern.
constexpr HapticPattern kNotifications[] = {
    {1.0f, 1.0f, 0.25f},
    {0.2f, 0.6f, 0.12f},
    {0.6f, 0.6f, 0.18f},
};
constexpr HapticPattern kSelection{0.0f, 0.15f, 0.02f};
constexpr HapticPattern kVibrate{1.0f, 1.0f, 0.4f};

// Null is how the lookups report an unknown style or type, so such a request ends here without a
// rumble.
void Play(const HapticPattern* pattern) {
    if (pattern != nullptr) {
        engine::Input::RumbleGamepad(pattern->lowFrequency, pattern->highFrequency,
                                     pattern->seconds);
    }
}
}  // namespace

// The range check comes before the indexing, so -1 or 3 gives nullptr. The pointer leads into a
// static table, so callers don't free it.
const HapticPattern* ImpactPattern(int style) {
    return style >= 0 && style <= 2 ? &kImpacts[style] : nullptr;
}

const HapticPattern* NotificationPattern(int type) {
    return type >= 0 && type <= 2 ? &kNotifications[type] : nullptr;
}

const HapticPattern& SelectionPattern() {
    return kSelection;
}

const HapticPattern& VibratePattern() {
    return kVibrate;
}

}  // namespace native

extern "C" {

void HapticSelection(void) {
    native::Play(&native::SelectionPattern());
}

void HapticImpact(int style) {
    native::Play(native::ImpactPattern(style));
}

void HapticNotification(int type) {
    native::Play(native::NotificationPattern(type));
}

void HapticVibrate(void) {
    native::Play(&native::VibratePattern());
}

}  // extern "C"
