/*
 * Hands feedback requests to the native plugin unchanged and judges haptic support in two separate
 * ways: from a device's data, or by asking a gamepad.
 */
#include "framework/services/Haptics.h"

#include <charconv>

#include "engine/input/Input.h"
#include "native/OrvoPlugin.h"

namespace orvo {

void Haptics::Impact(int style) {
    HapticImpact(style);
}

void Haptics::Notification(int type) {
    HapticNotification(type);
}

void Haptics::Selection() {
    HapticSelection();
}

void Haptics::Vibrate() {
    HapticVibrate();
}

bool DeviceChecks::SupportsHapticsOn(const DeviceInfo& device) {
    int major = 0;
    const std::string& version = device.systemVersion;
    const auto parsed = std::from_chars(version.data(), version.data() + version.size(), major);
    // Parsing stops at the first non-digit, so "10.3.1" gives 10. Text without a leading number
    // counts as 0 and fails the version test below.
    if (parsed.ec != std::errc()) major = 0;
    if (device.generation <= 30 || device.generation > 9999 || major < 10) return false;
    return device.generationName.find(kHapticsNameFragment) != std::string::npos;
}

bool DeviceChecks::SupportsHaptics() {
    // A zero-length rumble stops the motors, which are still, and tells whether a pad answers.
    return engine::Input::RumbleGamepad(0.0f, 0.0f, 0.0f);
}

}  // namespace orvo
