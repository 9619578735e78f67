#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/Random.h"
#include "game/data/CompareByDistance.h"

namespace game {

struct LevelDefinition;

// What the stage title and progress need of the level controller's current stage.
struct StageInfo {
    std::string_view name;  // the file stem of the stage's level name
    const LevelDefinition* definition = nullptr;
    bool hasBoss = false;
    bool hasExitCell = false;
};

// The game's static utilities.
class GameUtils {
  public:
    GameUtils() = delete;

    // Return the generator of every random draw of the game core, created on first use (from
    // the clock, or from the default seed when one is set, so --seed fixes a run). Its own, not
    // the framework's, so framework draws do not shift the game's sequence.
    static engine::Random& SharedRandom();

    // Shuffle the list in place: for each index i in ascending order swap entry i with entry
    // Next(0, count). One draw per entry, so the draws for a seed depend only on the length.
    template <typename T>
    static void Shuffle(std::vector<T>& list);

    // Return the indices 0..count-1 in the order of the mode: 0 ascending, 1 descending,
    // 2 shuffled, 3 from the middle, 4 mode 3 reversed; any other mode ascending.
    static std::vector<std::int32_t> MakeOrder(std::int32_t count, std::int32_t mode);

    // Sort the components nearest first by planar distance to the point. A stable merge sort,
    // so a comparison that cannot order two entries (a distance that is not a number) never
    // sends it outside the list.
    template <typename T>
    static void SortByDistance(std::vector<T*>& list, engine::Vector3 point);

    // Replace one coordinate of the transform's local or world position, keeping the others.
    static void SetLocalX(engine::Transform& transform, float value);
    static void SetLocalY(engine::Transform& transform, float value);
    static void SetLocalZ(engine::Transform& transform, float value);
    static void SetWorldX(engine::Transform& transform, float value);
    static void SetWorldY(engine::Transform& transform, float value);
    static void SetWorldZ(engine::Transform& transform, float value);
    static void SetWorldXY(engine::Transform& transform, float x, float y);

    // Return "m:ss" (flag: "mm:ss") of whole seconds.
    static std::string FormatMinutesSeconds(std::int32_t seconds, bool flag);
    // Return "m:ss.hh" (flag: "mm:ss.hh") of a time in seconds; hundredths at most 99.
    static std::string FormatTimeHundredths(float seconds, bool flag);
    // Return "h:mm:ss" (flag: "hh:mm:ss") of whole seconds.
    static std::string FormatHoursMinutesSeconds(std::int32_t seconds, bool flag);

    // Name of a campaign level's first stage, and the end marker that closes a chain.
    static constexpr std::string_view kFirstStageName = "start";
    static constexpr std::string_view kEndMarker = "end";
    static constexpr std::size_t kMaxChainLength = 31;

    // Return the next-stage link of the stage's document, or the empty text (also, with an error
    // log, when the document is missing).
    static std::string ReadNextStageName(std::int32_t level, std::string_view stageName);
    // Return the stage chain of the current level (level 1's in endless mode), built once.
    static const std::vector<std::string>& GetStageChain();
    // Return the stage's localized title.
    static std::string GetStageTitle(const StageInfo& stage);
    // Return the stage's progress through its chain in percent; special and exit stages show
    // the last ordinary stage's.
    static std::int32_t GetStageProgress(const StageInfo& stage);
    // Forget the built chains and the last progress.
    static void ResetStageChains();

    // Return the file name without folder and extension.
    static std::string_view FileStem(std::string_view path);
    // Return the text with A-Z mapped to a-z, whatever the process locale.
    static std::string ToLowerAscii(std::string_view text);

  private:
    static std::array<std::optional<std::vector<std::string>>, 30>& StageChains();
    static std::int32_t& StageProgress();
};

template <typename T>
void GameUtils::Shuffle(std::vector<T>& list) {
    engine::Random& random = SharedRandom();
    const auto count = static_cast<std::int32_t>(list.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t j = random.Next(0, count);
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

template <typename T>
void GameUtils::SortByDistance(std::vector<T*>& list, engine::Vector3 point) {
    const CompareByDistance compare(point);
    std::stable_sort(list.begin(), list.end(),
                     [&](const T* a, const T* b) { return compare.Compare(*a, *b) < 0; });
}

}  // namespace game
