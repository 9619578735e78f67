#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/services/GameCenterStatus.h"

namespace orvo {

// One achievement as the game keeps it: progress between a minimum and a maximum, the completion
// in permille derived from it, and the completion the game service last acknowledged. Progress and
// permille only ever rise.
class GameCenterAchievement {
  public:
    // The completion the service has not reported yet.
    static constexpr int kUnknownPermille = -1;

    GameCenterAchievement(std::string id, int minimum, int maximum,
                          std::optional<std::string> group = {});
    // Construct and apply the initial progress as a local change.
    GameCenterAchievement(std::string id, int minimum, int maximum, int initialProgress,
                          std::optional<std::string> group);
    GameCenterAchievement(std::string id, std::optional<std::string> group, int minimum,
                          int maximum, int initialProgress);
    virtual ~GameCenterAchievement() = default;
    GameCenterAchievement(const GameCenterAchievement&) = delete;
    GameCenterAchievement& operator=(const GameCenterAchievement&) = delete;

    // Return whether the service knows the current completion.
    virtual bool IsSynced() const { return permille_ == remotePermille_; }
    // Go back to the minimum with nothing acknowledged; stored as a local change, not notified.
    virtual void Reset();

    // Forget what the service acknowledged (another player signed in); the next sync sends it.
    void ForgetRemote() { remotePermille_ = kUnknownPermille; }

    // Initial values, before the service starts (InvalidOperationException afterwards).
    void SetInitialProgress(int value);
    void SetInitialPermille(int value);
    void SetInitialFraction(float value);

    // Game changes (source Game).
    void SetProgress(int value) { SetProgressFrom(ChangeSource::Game, value, true); }
    void SetPermille(int value) { SetPermilleFrom(ChangeSource::Game, value, true); }
    void SetFraction(float value) { SetFractionFrom(ChangeSource::Game, value); }
    void SetFractionFrom(ChangeSource source, float value) {
        SetProgressFrom(source, ProgressFromFraction(value), true);
    }

    // Raise the progress to value clamped to the range; a Remote change also records the
    // service's completion. Game and Remote changes notify the service.
    void SetProgressFrom(ChangeSource source, int value, bool updatePermille);
    // Raise the permille to p clamped to 0..1000; a Remote change also records it as the
    // service's completion.
    void SetPermilleFrom(ChangeSource source, int p, bool updateProgress);

    // Conversions over this record's range. Progress and permille convert in integer units, so
    // a value and its conversion back never drift apart.
    int PermilleFromProgress(int progress) const;
    int ProgressFromPermille(int permille) const;
    // Progress of a completion fraction, rounded down; a fraction that is a float rendering of a
    // whole progress gives that progress, so an acknowledged submission matches what was sent.
    int ProgressFromFraction(float fraction) const;
    float FractionFromProgress(int progress) const;
    static int PermilleFromFraction(float fraction);
    static float FractionFromPermille(int permille);

    const std::string& Id() const { return id_; }
    int Progress() const { return progress_; }
    int Min() const { return minimum_; }
    int Max() const { return maximum_; }
    int Permille() const { return permille_; }
    int RemotePermille() const { return remotePermille_; }
    int RemoteProgress() const { return ProgressFromPermille(remotePermille_); }
    float Fraction() const { return FractionFromProgress(progress_); }
    float RemoteFraction() const { return FractionFromPermille(remotePermille_); }
    int Step() const { return step_; }
    void SetStep(int step) { step_ = step; }
    // Return the group, or the id followed by ".group" when none was given.
    std::string GroupName() const;
    bool IsCompleted() const { return permille_ >= 1000; }
    // Two slots for the owner's own data, kept and returned unchanged.
    const std::shared_ptr<void>& AttachmentA() const { return attachmentA_; }
    void SetAttachmentA(std::shared_ptr<void> value) { attachmentA_ = std::move(value); }
    const std::shared_ptr<void>& AttachmentB() const { return attachmentB_; }
    void SetAttachmentB(std::shared_ptr<void> value) { attachmentB_ = std::move(value); }

    // Return "Achievement <id>: progress P, permille Q, remote R, fraction F".
    std::string ToString() const;

  protected:
    virtual void OnPermilleChanged(ChangeSource source, int permille);
    virtual void OnProgressChanged(ChangeSource source, int progress);

  private:
    std::string id_;
    int minimum_;
    int maximum_;
    int progress_;
    int permille_ = 0;
    int remotePermille_ = kUnknownPermille;
    std::optional<std::string> group_;
    std::shared_ptr<void> attachmentA_;
    std::shared_ptr<void> attachmentB_;
    int step_ = 0;
};

}  // namespace orvo
