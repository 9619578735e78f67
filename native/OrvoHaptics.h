#pragma once

namespace native {

// A rumble of player 0's pad that stands for one haptic feedback.
struct HapticPattern {
    float lowFrequency;
    float highFrequency;
    float seconds;
};

// The rumble for an impact style (0 light, 1 medium, 2 heavy), a notification type (0 error,
// 1 success, 2 warning), a selection and a plain vibration; nullptr for other values.
const HapticPattern* ImpactPattern(int style);
const HapticPattern* NotificationPattern(int type);
const HapticPattern& SelectionPattern();
const HapticPattern& VibratePattern();

}  // namespace native
