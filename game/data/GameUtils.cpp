/*
 * Supplies the shared random generator, index orders, single-coordinate moves of a transform, time
 * texts, and the title and progress of a stage within its level's chain. The chain is found by
 * following next-stage links from document to document through LevelReader, and is kept per level
 * in a function-local static. GetStageTitle and GetStageProgress both look the stage up in that
 * chain; the progress also keeps its last ordinary value in a second static. ResetStageChains
 * clears both.
 */
#include "game/data/GameUtils.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/localization/LanguageService.h"
#include "engine/resource/Resources.h"
#include "engine/resource/TextAsset.h"
#include "engine/util/Debug.h"
#include "engine/util/Formatter.h"
#include "game/data/LevelReader.h"
#include "game/data/LevelRecords.h"
#include "game/data/SaveStore.h"

namespace game {

engine::Random& GameUtils::SharedRandom() {
    static engine::Random random;
    return random;
}

// For count 5 the middle index is 2, so mode 3 gives 2, 3, 4, 0, 1 and mode 4 gives 1, 0, 4, 3, 2.
// A count of 0 or less gives an empty list and draws nothing.
std::vector<std::int32_t> GameUtils::MakeOrder(std::int32_t count, std::int32_t mode) {
    std::vector<std::int32_t> order;
    if (count <= 0) return order;
    order.reserve(static_cast<std::size_t>(count));
    const std::int32_t half = count / 2;
    switch (mode) {
        case 1:
            for (std::int32_t i = count - 1; i >= 0; --i)
                order.push_back(i);
            break;
        case 3:
            for (std::int32_t i = half; i < count; ++i)
                order.push_back(i);
            for (std::int32_t i = 0; i < half; ++i)
                order.push_back(i);
            break;
        case 4:
            for (std::int32_t i = half - 1; i >= 0; --i)
                order.push_back(i);
            for (std::int32_t i = count - 1; i >= half; --i)
                order.push_back(i);
            break;
        default:
            for (std::int32_t i = 0; i < count; ++i)
                order.push_back(i);
            // Only mode 2 takes draws from the shared generator, one per entry.
            if (mode == 2) Shuffle(order);
            break;
    }
    return order;
}

namespace {

// Casting a double outside the int range is undefined, so the value is clamped first; infinities
// and not-a-number give 0.
std::int32_t TruncateToInt(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Gives empty text while no language service exists, so the title code needs no null check.
std::string LookupText(std::string_view key) {
    engine::LanguageService* language = engine::LanguageService::Instance();
    return language == nullptr ? std::string() : language->LookupText(key);
}

}  // namespace

void GameUtils::SetLocalX(engine::Transform& transform, float value) {
    engine::Vector3 p = transform.localPosition();
    p.x = value;
    transform.SetLocalPosition(p);
}

void GameUtils::SetLocalY(engine::Transform& transform, float value) {
    engine::Vector3 p = transform.localPosition();
    p.y = value;
    transform.SetLocalPosition(p);
}

void GameUtils::SetLocalZ(engine::Transform& transform, float value) {
    engine::Vector3 p = transform.localPosition();
    p.z = value;
    transform.SetLocalPosition(p);
}

void GameUtils::SetWorldX(engine::Transform& transform, float value) {
    engine::Vector3 p = transform.position();
    p.x = value;
    transform.SetPosition(p);
}

void GameUtils::SetWorldY(engine::Transform& transform, float value) {
    engine::Vector3 p = transform.position();
    p.y = value;
    transform.SetPosition(p);
}

void GameUtils::SetWorldZ(engine::Transform& transform, float value) {
    engine::Vector3 p = transform.position();
    p.z = value;
    transform.SetPosition(p);
}

void GameUtils::SetWorldXY(engine::Transform& transform, float x, float y) {
    engine::Vector3 p = transform.position();
    p.x = x;
    p.y = y;
    transform.SetPosition(p);
}

// Minutes do not wrap at 60: 3725 seconds give "62:05".
std::string GameUtils::FormatMinutesSeconds(std::int32_t seconds, bool flag) {
    return engine::Format(flag ? "{0:D2}:{1:D2}" : "{0}:{1:D2}", seconds / 60, seconds % 60);
}

std::string GameUtils::FormatTimeHundredths(float seconds, bool flag) {
    const std::int32_t whole = TruncateToInt(seconds);
    // The cap matters when the whole part was clamped: for 1e10 seconds the remainder is huge, and
    // 99 keeps the field at two digits.
    const std::int32_t hundredths =
        std::min(TruncateToInt((seconds - static_cast<float>(whole)) * 100.0f), 99);
    return engine::Format(flag ? "{0:D2}:{1:D2}.{2:D2}" : "{0}:{1:D2}.{2:D2}", whole / 60,
                          whole % 60, hundredths);
}

// 3725 seconds split into 1 hour, 125 / 60 = 2 minutes and 5 seconds, giving "1:02:05".
std::string GameUtils::FormatHoursMinutesSeconds(std::int32_t seconds, bool flag) {
    return engine::Format(flag ? "{0:D2}:{1:D2}:{2:D2}" : "{0}:{1:D2}:{2:D2}", seconds / 3600,
                          seconds % 3600 / 60, seconds % 60);
}

std::string GameUtils::ReadNextStageName(std::int32_t level, std::string_view stageName) {
    const std::string path = LevelReader::DocumentPath(level, stageName);
    const auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) {
        engine::Debug::LogError("Stage chain: level document '" + path +
                                "' does not exist; the chain ends before it");
        return {};
    }
    return LevelReader::ReadNextStageName(asset->bytes(), path);
}

const std::vector<std::string>& GameUtils::GetStageChain() {
    // The clamp keeps the array index in 0..29 whatever the store returns.
    const std::int32_t level = std::clamp(SaveStore::CurrentLevel(), 1, 30);
    std::optional<std::vector<std::string>>& slot = StageChains()[level - 1];
    if (!slot) {
        std::vector<std::string>& chain = slot.emplace();
        std::string name(kFirstStageName);
        // The length cap also ends a chain whose documents link back to each other.
        while (chain.size() < kMaxChainLength && !name.empty()) {
            chain.push_back(name);
            // The end marker is matched in any letter case and stays in the chain as its last
            // entry; its own document is not read.
            if (ToLowerAscii(name) == kEndMarker) break;
            // FileStem returns a view into the temporary link text, so it is copied into a string
            // within the same statement.
            name = std::string(FileStem(ReadNextStageName(level, name)));
        }
    }
    return *slot;
}

namespace {

struct ChainPlace {
    std::int32_t index;
    std::int32_t count;
};

// The index is -1 for a name not in the chain, and the match is case-sensitive. The count is at
// least 1, since the chain always starts with kFirstStageName.
ChainPlace FindInChain(std::string_view name) {
    const auto& chain = GameUtils::GetStageChain();
    const auto found = std::find(chain.begin(), chain.end(), name);
    return {found == chain.end() ? -1 : static_cast<std::int32_t>(found - chain.begin()),
            static_cast<std::int32_t>(chain.size())};
}

}  // namespace

// The first matching test wins, so their order is the priority: a maze keeps its title even as
// first stage, and a last stage with a boss is titled as last.
std::string GameUtils::GetStageTitle(const StageInfo& stage) {
    const ChainPlace place = FindInChain(stage.name);
    const LevelDefinition* definition = stage.definition;
    if (definition != nullptr && definition->kind == 6) return LookupText("stage.title.maze");
    if (place.index == 0) return LookupText("stage.title.first");
    if (place.index + 1 == place.count) return LookupText("stage.title.last");
    if (stage.hasBoss) return LookupText("stage.title.boss");
    if (definition != nullptr && definition->specialStage) return LookupText("stage.title.special");
    if (stage.hasExitCell) return LookupText("stage.title.exit");
    return engine::Format(LookupText("stage.title.number"), place.index + 1, place.count);
}

std::int32_t GameUtils::GetStageProgress(const StageInfo& stage) {
    const bool special = stage.definition != nullptr && stage.definition->specialStage;
    if (!special && !stage.hasExitCell) {
        const ChainPlace place = FindInChain(stage.name);
        // In a chain of 5 the stage at index 2 gives 200 / 4 = 50, the first 0 and the last 100.
        // The lower bound of 1 avoids dividing by zero in a chain of one.
        StageProgress() = place.index * 100 / std::max(place.count - 1, 1);
    }
    // A stage missing from the chain stores a negative value, which is returned as 0.
    return std::max(StageProgress(), 0);
}

// References returned earlier by GetStageChain dangle after this call.
void GameUtils::ResetStageChains() {
    for (auto& chain : StageChains())
        chain.reset();
    StageProgress() = 0;
}

// The result views the argument's characters and must not outlive them. "a/b.c.gz" gives "b.c"; a
// name whose only dot comes first keeps it.
std::string_view GameUtils::FileStem(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? path : path.substr(0, dot);
}

std::string GameUtils::ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Slot level - 1 belongs to a level; an empty slot means not built yet, unlike a built chain.
std::array<std::optional<std::vector<std::string>>, 30>& GameUtils::StageChains() {
    static std::array<std::optional<std::vector<std::string>>, 30> chains;
    return chains;
}

std::int32_t& GameUtils::StageProgress() {
    static std::int32_t progress = 0;
    return progress;
}

}  // namespace game
