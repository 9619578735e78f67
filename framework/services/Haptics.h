#pragma once

#include <string>

namespace orvo {

// Haptic feedback: each call goes straight to the platform's feedback (on the desktop, player
// 0's pad rumble; nothing without a pad that can).
class Haptics {
  public:
    // Styles 0 light, 1 medium, 2 heavy; other values give no feedback.
    static void Impact(int style);
    static void ImpactLight() { Impact(0); }
    static void ImpactMedium() { Impact(1); }
    static void ImpactHeavy() { Impact(2); }
    // Types 0 error, 1 success, 2 warning; other values give no feedback.
    static void Notification(int type);
    static void NotificationError() { Notification(0); }
    static void NotificationSuccess() { Notification(1); }
    static void NotificationWarning() { Notification(2); }
    static void Selection();
    static void SelectionChanged() { Selection(); }
    static void Vibrate();
};

// Device tests.
class DeviceChecks {
  public:
    // What the haptics test reads of a device.
    struct DeviceInfo {
        int generation = 0;          // the device generation value; above 9999 means unknown
        std::string systemVersion;   // "10.3.1"
        std::string generationName;  // the generation value's name
    };
    // Return whether a device has the haptic engine: a known generation above 30, a system of
    // version 10 or later, and a generation name with kHapticsNameFragment.
    static bool SupportsHapticsOn(const DeviceInfo& device);
    // Return whether this machine can give haptic feedback: player 0's pad can rumble.
    static bool SupportsHaptics();

    static constexpr const char* kHapticsNameFragment = "iPhone";
};

}  // namespace orvo
