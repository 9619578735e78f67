#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioMixer;

// A channel of a mixer: its level in decibels multiplies every source routed to it, and its
// parent's level multiplies it in turn. Holding a group keeps its mixer alive.
class AudioMixerGroup : public Object {
  public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, int index, int parent)
        : Object(std::move(name)), mixer_(&mixer), index_(index), parent_(parent) {}

    AudioMixer& audioMixer() const noexcept { return *mixer_; }
    // Return the linear gain of the group and its ancestors now (0 at -80 dB and below).
    float EffectiveGain() const;
    int index() const noexcept { return index_; }
    // Return the parent group's index, -1 for the master group.
    int parent() const noexcept { return parent_; }

  private:
    AudioMixer* mixer_;
    int index_;
    int parent_;
};

// A stored set of group levels. Holding a snapshot keeps its mixer alive.
class AudioMixerSnapshot : public Object {
  public:
    AudioMixerSnapshot(AudioMixer& mixer, std::string name, std::vector<float> levels)
        : Object(std::move(name)), mixer_(&mixer), levels_(std::move(levels)) {}

    AudioMixer& audioMixer() const noexcept { return *mixer_; }
    // Move the mixer's group levels from where they are to this snapshot's, linearly in
    // decibels over the seconds of real time (so also while the time scale is 0).
    void TransitionTo(float seconds);
    // Return the level of each group, by group index.
    const std::vector<float>& levels() const noexcept { return levels_; }

  private:
    friend class AudioMixer;
    void Resize(std::size_t groups) { levels_.resize(groups, 0.0f); }

    AudioMixer* mixer_;
    std::vector<float> levels_;
};

// Groups in a tree under a master group, snapshots of their levels and parameters exposed by
// name. A group's level follows the snapshots until its exposed parameter is set, which then
// wins until cleared. Levels run from -80 dB (silence) to +20 dB (ten times louder).
//
// The text form ("mixer" files), one statement a line, '#' starts a comment:
//   group Master                  the first group, the master
//   group Music Master            a group and its parent, defined before it
//   expose MusicVolume Music      a parameter setting the group's level
//   snapshot Quiet Music=-20      a snapshot; groups it does not name sit at 0 dB
// The first snapshot is the one the mixer starts in.
class AudioMixer : public Object, public std::enable_shared_from_this<AudioMixer> {
  public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    // Read a mixer from its text form; malformed text raises FormatException naming the line.
    static std::shared_ptr<AudioMixer> Parse(std::string name, std::string_view text);
    // Let Resources load "mixer" files as mixers.
    static void RegisterLoaders();

    explicit AudioMixer(std::string name);

    // Return the snapshot with the name, or null.
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name);
    // Return the groups whose path from the master ("Master/Music/MusicA") contains subPath.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    // Set an exposed parameter in decibels (clamped to -80..+20); false when there is none.
    bool SetFloat(std::string_view name, float decibels);
    // Read an exposed parameter's level now; an unknown name gives false and 0 dB.
    bool GetFloat(std::string_view name, float& decibels) const;
    // Hand an exposed parameter back to the snapshots; false when there is none.
    bool ClearFloat(std::string_view name);

    // Return a group's level in decibels now. For groups and the audio layer.
    float GroupLevel(int index) const;
    int groupCount() const noexcept { return static_cast<int>(groups_.size()); }
    int GroupParent(int index) const { return groups_[static_cast<std::size_t>(index)]->parent(); }

  private:
    friend class AudioMixerSnapshot;

    struct Parameter {
        std::string name;
        int group;
    };
    struct Transition {
        std::vector<float> from;
        std::vector<float> to;
        double start = 0.0;
        double seconds = 0.0;
    };

    void AddGroup(std::string name, int parent);
    void StartTransition(const std::vector<float>& target, float seconds);
    float SnapshotLevel(int index) const;
    const Parameter* FindParameter(std::string_view name) const;
    std::string GroupPath(int index) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::vector<Parameter> parameters_;
    // A set parameter overrides its group's snapshot level; NaN when not set.
    std::vector<float> overrides_;
    Transition transition_;
};

}  // namespace engine
