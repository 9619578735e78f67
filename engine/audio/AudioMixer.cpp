/*
 * Parses mixer text into groups, exposed parameters and snapshots, and works out levels when asked
 * for them. A group is known by its index, which must mean the same in groups_, overrides_ and the
 * levels of each snapshot. Nothing is updated per frame: GroupLevel takes the group's override if
 * one is set and otherwise interpolates the current transition from the runtime's real clock.
 * EffectiveGain then multiplies the levels up the parent chain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/resource/AssetFile.h"
#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "engine/util/NumberParser.h"

namespace engine {
namespace {

// Mixers are small hand-written files; these bounds keep a damaged one from growing tables.
constexpr std::size_t kMaxTextBytes = 64 * 1024;
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxNameLength = 64;

// Without a runtime, time stands at 0, and SnapshotLevel treats the transition as over.
double Now() {
    const Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->realtimeSinceStartup() : 0.0;
}

float ClampLevel(float decibels) {
    return std::clamp(decibels, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels);
}

// The words are views into the caller's text, which must outlive them. A '\r' counts as a blank,
// so lines ending in CRLF read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const std::size_t end = line.find_first_of(" \t\r", at);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        // After trailing blanks stop equals at, and no empty word is added.
        if (stop > at) words.push_back(line.substr(at, stop - at));
        at = stop;
    }
    return words;
}

// Walks the text line by line and turns words into checked values. It holds a reference to the
// mixer's name and a view of the text, so both must outlive the reader.
class MixerReader {
  public:
    MixerReader(const std::string& mixer, std::string_view text) : mixer_(mixer), text_(text) {}

    // Return the next line's words without its comment; false at the end.
    bool Next(std::vector<std::string_view>& words) {
        // at_ ends up one past the size once the last line is read: for the text "a", end is 1 and
        // at_ becomes 2, which stops the loop.
        while (at_ <= text_.size()) {
            const std::size_t end = std::min(text_.find('\n', at_), text_.size());
            std::string_view line = text_.substr(at_, end - at_);
            at_ = end + 1;
            ++line_;
            // Without a '#', find gives npos and substr keeps the whole line.
            line = line.substr(0, line.find('#'));
            words = Words(line);
            if (!words.empty()) return true;
        }
        return false;
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        throw FormatException("Mixer '" + mixer_ + "', line " + std::to_string(line_) + ": " +
                              reason);
    }

    std::string Name(std::string_view word) const {
        const bool valid =
            !word.empty() && word.size() <= kMaxNameLength &&
            std::all_of(word.begin(), word.end(), [](char c) {
                // isalnum is undefined for negative values, which a plain char may hold for bytes
                // above 127.
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
            });
        if (!valid)
            Fail(std::string("'").append(word.substr(0, kMaxNameLength)) + "' is not a name");
        return std::string(word);
    }

    // Infinity and NaN are refused, but a finite level out of range is clamped without an error:
    // 40 becomes 20.
    float Level(std::string_view word) const {
        float value = 0.0f;
        if (!NumberParser::TryParse(word, value) || !std::isfinite(value))
            Fail(std::string("'").append(word.substr(0, kMaxNameLength)) +
                 "' is not a level in dB");
        return ClampLevel(value);
    }

  private:
    const std::string& mixer_;
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

}  // namespace

// A level of L dB is a factor of 10^(L/20). A group at -20 dB under a master at -6 dB gives 0.1 *
// 0.501, about 0.05. One level at the floor anywhere in the chain gives exactly 0, where the
// formula would leave 0.0001.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (int index = index_; index >= 0; index = mixer_->GroupParent(index)) {
        const float level = mixer_->GroupLevel(index);
        if (level <= AudioMixer::kMinDecibels) return 0.0f;
        gain *= std::pow(10.0f, level / 20.0f);
    }
    return gain;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    mixer_->StartTransition(levels_, seconds);
}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string name, std::string_view text) {
    // The mixer must be owned by a shared_ptr, or FindSnapshot and FindMatchingGroups have no
    // ownership to share and find nothing.
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    if (text.size() > kMaxTextBytes)
        throw FormatException("Mixer '" + mixer->name() + "' is larger than 64 KiB");
    MixerReader reader(mixer->name(), text);
    std::vector<std::string_view> words;
    // Finds only groups defined on earlier lines and fails on others. A parent thus has a lower
    // index than its children, which rules out cycles and lets the walks up the tree end at the
    // master's -1.
    auto groupIndex = [&](std::string_view word) {
        for (const auto& group : mixer->groups_) {
            if (group->name() == word) return group->index();
        }
        reader.Fail("no group named '" + std::string(word.substr(0, kMaxNameLength)) + "'");
    };
    while (reader.Next(words)) {
        const std::string_view statement = words[0];
        if (statement == "group") {
            if (words.size() != (mixer->groups_.empty() ? 2u : 3u))
                reader.Fail(mixer->groups_.empty() ? "the master group takes only a name"
                                                   : "a group takes a name and its parent");
            if (mixer->groups_.size() == kMaxEntries) reader.Fail("too many groups");
            std::string groupName = reader.Name(words[1]);
            for (const auto& group : mixer->groups_) {
                if (group->name() == groupName) reader.Fail("group '" + groupName + "' again");
            }
            // The parent is looked up before the group is added, so a group cannot be its own
            // parent.
            mixer->AddGroup(std::move(groupName), words.size() == 3 ? groupIndex(words[2]) : -1);
        } else if (statement == "expose") {
            if (words.size() != 3) reader.Fail("expose takes a parameter name and a group");
            if (mixer->parameters_.size() == kMaxEntries) reader.Fail("too many parameters");
            std::string parameter = reader.Name(words[1]);
            if (mixer->FindParameter(parameter) != nullptr)
                reader.Fail("parameter '" + parameter + "' again");
            const int group = groupIndex(words[2]);
            // A group has a single override slot, so two parameters on it would overwrite each
            // other.
            for (const Parameter& other : mixer->parameters_) {
                if (other.group == group) reader.Fail("group already exposed as " + other.name);
            }
            mixer->parameters_.push_back({std::move(parameter), group});
        } else if (statement == "snapshot") {
            if (words.size() < 2) reader.Fail("a snapshot needs a name");
            if (mixer->snapshots_.size() == kMaxEntries) reader.Fail("too many snapshots");
            std::string snapshot = reader.Name(words[1]);
            if (mixer->FindSnapshot(snapshot) != nullptr)
                reader.Fail("snapshot '" + snapshot + "' again");
            // One level for each group known so far. With Master at index 0 and Music at 1,
            // "snapshot Quiet Music=-20" gives {0, -20}. If a group is named twice in the line,
            // the last level wins.
            std::vector<float> levels(mixer->groups_.size(), 0.0f);
            for (std::size_t i = 2; i < words.size(); ++i) {
                const std::size_t equals = words[i].find('=');
                if (equals == std::string_view::npos) reader.Fail("expected group=level");
                levels[static_cast<std::size_t>(groupIndex(words[i].substr(0, equals)))] =
                    reader.Level(words[i].substr(equals + 1));
            }
            mixer->snapshots_.push_back(
                std::make_unique<AudioMixerSnapshot>(*mixer, std::move(snapshot), levels));
        } else {
            reader.Fail("unknown statement '" + std::string(statement.substr(0, 32)) + "'");
        }
    }
    if (mixer->groups_.empty()) reader.Fail("a mixer needs at least its master group");
    // Snapshots made before later groups were added sit at 0 dB in them.
    for (auto& snapshot : mixer->snapshots_)
        snapshot->Resize(mixer->groups_.size());
    // Begin with a finished transition: with a duration of 0, SnapshotLevel returns the target at
    // once. Without snapshots, the target is 0 dB for each group.
    std::vector<float> start(mixer->groups_.size(), 0.0f);
    if (!mixer->snapshots_.empty()) start = mixer->snapshots_.front()->levels();
    mixer->transition_ = {start, start, 0.0, 0.0};
    return mixer;
}

void AudioMixer::RegisterLoaders() {
    Resources::RegisterFileLoader(
        "mixer", [](const std::string& filePath, const std::string& name) {
            std::shared_ptr<Object> mixer;
            // A parse error propagates to Resources, which logs it and gives null.
            if (const auto text = AssetFile::ReadText(filePath, kMaxTextBytes))
                mixer = Parse(name, *text);
            return mixer;
        });
}

void AudioMixer::AddGroup(std::string name, int parent) {
    const int index = static_cast<int>(groups_.size());
    groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), index, parent));
    // Add the override slot together with the group, so that both tables share the same indexes.
    // NaN marks it as not set.
    overrides_.push_back(NAN);
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) {
    for (auto& snapshot : snapshots_) {
        if (snapshot->name() == name) {
            std::shared_ptr<AudioMixer> self = weak_from_this().lock();
            if (!self) return nullptr;
            // This pointer shares ownership of the mixer but points at the snapshot, which the
            // mixer's unique_ptr still owns. It keeps the whole mixer alive and never deletes the
            // snapshot by itself.
            return std::shared_ptr<AudioMixerSnapshot>(self, snapshot.get());
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    std::shared_ptr<AudioMixer> self = weak_from_this().lock();
    if (!self) return found;
    for (auto& group : groups_) {
        // An empty subPath is found in every path, so it matches all groups.
        if (GroupPath(group->index()).find(subPath) != std::string::npos)
            found.emplace_back(self, group.get());
    }
    return found;
}

// Walks from the group up to the master, putting each parent in front: "MusicA", "Music/MusicA",
// "Master/Music/MusicA".
std::string AudioMixer::GroupPath(int index) const {
    std::string path = groups_[static_cast<std::size_t>(index)]->name();
    for (int up = groups_[static_cast<std::size_t>(index)]->parent(); up >= 0;
         up = groups_[static_cast<std::size_t>(up)]->parent())
        path = groups_[static_cast<std::size_t>(up)]->name() + "/" + path;
    return path;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Parameter* parameter = FindParameter(name);
    // NaN must not get in, since in overrides_ it means that no value is set.
    if (parameter == nullptr || std::isnan(decibels)) return false;
    overrides_[static_cast<std::size_t>(parameter->group)] = ClampLevel(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Parameter* parameter = FindParameter(name);
    decibels = parameter != nullptr ? GroupLevel(parameter->group) : 0.0f;
    return parameter != nullptr;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const Parameter* parameter = FindParameter(name);
    if (parameter == nullptr) return false;
    // The snapshot level went on changing under the override, so the group takes up the level a
    // running transition has reached by now.
    overrides_[static_cast<std::size_t>(parameter->group)] = NAN;
    return true;
}

float AudioMixer::GroupLevel(int index) const {
    const float set = overrides_[static_cast<std::size_t>(index)];
    return std::isnan(set) ? SnapshotLevel(index) : set;
}

float AudioMixer::SnapshotLevel(int index) const {
    const auto i = static_cast<std::size_t>(index);
    const Transition& t = transition_;
    const double elapsed = Now() - t.start;
    // Without a clock, or begun under an earlier runtime (elapsed < 0), a transition is over.
    if (t.seconds <= 0.0 || elapsed >= t.seconds || elapsed < 0.0 || Runtime::Current() == nullptr)
        return t.to[i];
    // From 0 dB to -20 dB over 2 seconds, 0.5 seconds in: progress is 0.25 and the level is -5 dB.
    const auto progress = static_cast<float>(elapsed / t.seconds);
    return t.from[i] + (t.to[i] - t.from[i]) * progress;
}

// Starts from the snapshot levels and not from GroupLevel, so overrides do not leak into the
// transition. One that interrupts another goes on from the levels reached so far, without a jump;
// they must be read before transition_ is replaced. A negative or non-finite duration counts as 0
// and switches at once.
void AudioMixer::StartTransition(const std::vector<float>& target, float seconds) {
    std::vector<float> from(groups_.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = SnapshotLevel(static_cast<int>(i));
    transition_ = {std::move(from), target, Now(),
                   std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0};
}

}  // namespace engine
