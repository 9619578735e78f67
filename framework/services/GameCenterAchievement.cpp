/*
 * Keeps an achievement's progress and permille in step while letting both only rise outside a
 * reset. A change enters through SetProgressFrom or SetPermilleFrom, which clamps it, stores it
 * and calls the other with its update flag off, so the two do not call each other endlessly. The
 * source decides what follows: Local changes stay quiet, while Game and Remote ones reach the
 * progress hook and the platform.
 */
#include "framework/services/GameCenterAchievement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/services/GameCenterService.h"

namespace orvo {

namespace {
int ClampInt(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}
}  // namespace

GameCenterAchievement::GameCenterAchievement(std::string id, int minimum, int maximum,
                                             std::optional<std::string> group)
    : id_(std::move(id)),
      minimum_(minimum),
      maximum_(maximum),
      progress_(minimum),
      group_(std::move(group)) {}

GameCenterAchievement::GameCenterAchievement(std::string id, int minimum, int maximum,
                                             int initialProgress, std::optional<std::string> group)
    : GameCenterAchievement(std::move(id), minimum, maximum, std::move(group)) {
    // During construction, a permille hook called from here resolves to this class's version, not
    // to a subclass override.
    SetInitialProgress(initialProgress);
}

GameCenterAchievement::GameCenterAchievement(std::string id, std::optional<std::string> group,
                                             int minimum, int maximum, int initialProgress)
    : GameCenterAchievement(std::move(id), minimum, maximum, initialProgress, std::move(group)) {}

void GameCenterAchievement::Reset() {
    // The fields are written directly because the setters ignore lower values. The hook is then
    // called by hand so that a subclass can store the minimum.
    progress_ = minimum_;
    permille_ = 0;
    remotePermille_ = kUnknownPermille;
    OnProgressChanged(ChangeSource::Local, minimum_);
}

void GameCenterAchievement::SetInitialProgress(int value) {
    GameCenterService::CheckState(false, GameCenterService::kRaise);
    SetProgressFrom(ChangeSource::Local, value, true);
}

void GameCenterAchievement::SetInitialPermille(int value) {
    GameCenterService::CheckState(false, GameCenterService::kRaise);
    SetPermilleFrom(ChangeSource::Local, value, true);
}

void GameCenterAchievement::SetInitialFraction(float value) {
    GameCenterService::CheckState(false, GameCenterService::kRaise);
    SetProgressFrom(ChangeSource::Local, ProgressFromFraction(value), true);
}

void GameCenterAchievement::SetProgressFrom(ChangeSource source, int value, bool updatePermille) {
    // With a maximum below the minimum the range shrinks to the minimum alone, so progress cannot
    // rise.
    const int clamped = ClampInt(value, minimum_, std::max(minimum_, maximum_));
    // This comes before the early return so that an acknowledgement at or below the local progress
    // is still recorded. With 9 of 10 locally and 7 from the service, the remote permille becomes
    // 700 and the record stays unsynced.
    if (source == ChangeSource::Remote) {
        SetPermilleFrom(ChangeSource::Remote, PermilleFromProgress(clamped), false);
    }
    if (clamped <= progress_) return;
    const int old = progress_;
    progress_ = clamped;
    // Both fields hold their new values before the progress hook and the platform are told.
    if (updatePermille) SetPermilleFrom(source, PermilleFromProgress(clamped), false);
    if (source == ChangeSource::Local) return;
    if (source == ChangeSource::Game) {
        // A step wider than the range is cut to the range, and 0, the default, turns step reports
        // off.
        const int step = ClampInt(step_, 0, std::max(0, maximum_ - minimum_));
        // Compares whole steps counted from zero, not from the minimum. With step 10, going from
        // 18 to 21 changes 1 to 2 and reports; going from 18 to 45 also reports just once.
        if (step > 0 && old / step != clamped / step) {
            GameCenterService::Platform()->OnStepReached(*this);
        }
    }
    OnProgressChanged(source, clamped);
    GameCenterService::Platform()->RaiseProgressChanged(*this, source);
}

void GameCenterAchievement::SetPermilleFrom(ChangeSource source, int p, bool updateProgress) {
    const int clamped = ClampInt(p, 0, 1000);
    // Recorded even when the local permille is already higher, since this is what IsSynced
    // compares against.
    if (source == ChangeSource::Remote) remotePermille_ = clamped;
    if (clamped <= permille_) return;
    permille_ = clamped;
    OnPermilleChanged(source, clamped);
    if (updateProgress) SetProgressFrom(source, ProgressFromPermille(clamped), false);
}

int GameCenterAchievement::PermilleFromProgress(int progress) const {
    // The two bounds checks also keep the division below from ever seeing a zero range.
    if (progress <= minimum_) return 0;
    if (progress >= maximum_) return 1000;
    const std::int64_t done = static_cast<std::int64_t>(progress) - minimum_;
    const std::int64_t range = static_cast<std::int64_t>(maximum_) - minimum_;
    // Rounds down, so 2 of 3 gives 666 and 1000 is reached only at the maximum. The product needs
    // 64 bits once the progress made passes about two million.
    return static_cast<int>(done * 1000 / range);
}

int GameCenterAchievement::ProgressFromPermille(int permille) const {
    if (permille <= 0) return minimum_;
    if (permille >= 1000) return maximum_;
    const std::int64_t range = static_cast<std::int64_t>(maximum_) - minimum_;
    // Rounds up to undo the rounding down of the other direction: in 0..3, 666 gives (1998 + 999)
    // / 1000 = 2, where plain division would give 1.
    return static_cast<int>(minimum_ + (permille * range + 999) / 1000);
}

int GameCenterAchievement::ProgressFromFraction(float fraction) const {
    // Written as a negated comparison so that NaN also ends at the minimum.
    if (!(fraction > 0.0f)) return minimum_;
    if (fraction >= 1.0f) return maximum_;
    const double range = static_cast<double>(maximum_) - minimum_;
    const double units = range * static_cast<double>(fraction);
    // A submitted fraction is a float of done / range; its product with the range can land a
    // hair below the whole number it stood for, and flooring that would leave the acknowledged
    // progress one below the local one for good.
    const double nearest = std::round(units);
    // For 7 of 10 the float 0.7 gives about 6.9999999, well within the tolerance of about 0.00001,
    // and becomes 7. The cap of 0.25 keeps a true half, such as 7.5, rounding down even for very
    // large ranges.
    const double tolerance = std::min(range * 0x1p-20, 0.25);
    const double whole = std::abs(units - nearest) <= tolerance ? nearest : std::floor(units);
    return static_cast<int>(minimum_ + static_cast<std::int64_t>(whole));
}

float GameCenterAchievement::FractionFromProgress(int progress) const {
    if (progress <= minimum_) return 0.0f;
    if (progress >= maximum_) return 1.0f;
    return static_cast<float>((static_cast<double>(progress) - minimum_) /
                              (static_cast<double>(maximum_) - minimum_));
}

int GameCenterAchievement::PermilleFromFraction(float fraction) {
    if (!(fraction > 0.0f)) return 0;
    if (fraction >= 1.0f) return 1000;
    return static_cast<int>(std::floor(static_cast<double>(fraction) * 1000.0));
}

float GameCenterAchievement::FractionFromPermille(int permille) {
    // The unknown value of -1 also lands here and reads as 0.
    if (permille <= 0) return 0.0f;
    if (permille < 1000) return static_cast<float>(permille) / 1000.0f;
    return 1.0f;
}

std::string GameCenterAchievement::GroupName() const {
    return group_ ? *group_ : id_ + ".group";
}

std::string GameCenterAchievement::ToString() const {
    return "Achievement " + id_ + ": progress " + std::to_string(progress_) + ", permille " +
           std::to_string(permille_) + ", remote " + std::to_string(remotePermille_) +
           ", fraction " + std::to_string(Fraction());
}

void GameCenterAchievement::OnPermilleChanged(ChangeSource, int) {}
void GameCenterAchievement::OnProgressChanged(ChangeSource, int) {}

}  // namespace orvo
