// The game service's C entry points.

#include <optional>
#include <string>
#include <vector>

#include "native/JsonText.h"
#include "native/OrvoGameCenter.h"
#include "native/OrvoLog.h"
#include "native/OrvoPlugin.h"

using native::OrvoGameCenter;

namespace {
// Return the text when it is given and valid UTF-8.
std::optional<std::string> TextOf(const char* text) {
    // A std::string can't be built from a null pointer, so null is caught first. Malformed bytes
    // also give nullopt, which callers treat like a missing id.
    if (text == nullptr) return std::nullopt;
    std::string value(text);
    if (!native::IsValidUtf8(value)) return std::nullopt;
    return value;
}

// The optional's text ends with the calling entry point, so a pointer into it would dangle. The C
// side gets a separate copy, and null stands for no value.
char* CopyOf(const std::optional<std::string>& text) {
    return text ? OrvoFoundation_CopyString(text->c_str()) : nullptr;
}

// Entries whose id is missing or not UTF-8 are skipped with their value.
template <typename Entry, typename Value>
std::vector<Entry> EntriesOf(const char* const* ids, const Value* values, int count) {
    std::vector<Entry> entries;
    // A null id array or a count of zero or less gives an empty list, and neither array is read.
    if (ids == nullptr || count <= 0) return entries;
    for (int i = 0; i < count; ++i) {
        // Pairing goes by index, so a dropped id doesn't shift the values after it: ids {"a",
        // null, "b"} with values {1, 2, 3} give (a, 1) and (b, 3).
        if (auto id = TextOf(ids[i])) entries.push_back({std::move(*id), values[i]});
    }
    return entries;
}
}  // namespace

extern "C" {

bool OrvoGameCenter_IsAuthenticated(void) {
    return OrvoGameCenter::Shared().Authenticated();
}

void OrvoGameCenter_SetAuthenticationCallback(OrvoResultCallback callback) {
    OrvoGameCenter::Shared().SetAuthenticationCallback(callback);
}

// Takes no callback and returns no id: the answer goes to the callback set through
// OrvoGameCenter_SetAuthenticationCallback, so set that one first.
void OrvoGameCenter_Authenticate(void) {
    OrvoGameCenter::Shared().Authenticate();
}

char* OrvoGameCenter_PlayerId(void) {
    return CopyOf(OrvoGameCenter::Shared().PlayerId());
}

char* OrvoGameCenter_PlayerAlias(void) {
    return CopyOf(OrvoGameCenter::Shared().PlayerNickname());
}

int OrvoGameCenter_RequestLocalPlayerInfo(OrvoResultCallback callback) {
    return OrvoGameCenter::Shared().RequestLocalPlayerInfo(callback);
}

void OrvoGameCenter_ShowAchievements(OrvoResultCallback callback) {
    OrvoGameCenter::Shared().ShowAchievements(callback);
}

int OrvoGameCenter_RequestAchievements(OrvoResultCallback callback) {
    return OrvoGameCenter::Shared().RequestAchievements(callback);
}

int OrvoGameCenter_SubmitAchievements(const char* const* ids, const float* values, int count,
                                      OrvoResultCallback callback) {
    using Entry = OrvoGameCenter::AchievementEntry;
    // EntriesOf copies ids and values before the request is made, so the caller's arrays need to
    // last only for this call.
    return OrvoGameCenter::Shared().SubmitAchievements(EntriesOf<Entry>(ids, values, count),
                                                       callback);
}

int OrvoGameCenter_SubmitAchievement(const char* id, float value, OrvoResultCallback callback) {
    // The parameters' addresses serve as arrays of one entry. A null or malformed id leaves an
    // empty list, which is still passed on.
    return OrvoGameCenter_SubmitAchievements(&id, &value, 1, callback);
}

void OrvoGameCenter_ShowLeaderboards(OrvoResultCallback callback) {
    OrvoGameCenter::Shared().ShowLeaderboards(callback);
}

int OrvoGameCenter_RequestLeaderboards(OrvoResultCallback callback) {
    return OrvoGameCenter::Shared().RequestLeaderboards(callback);
}

int OrvoGameCenter_RequestLeaderboardsWithIds(const char* const* ids, int count,
                                              OrvoResultCallback callback) {
    std::vector<std::string> names;
    // A null array ends the loop at once, and unusable ids are dropped. Even with no names left,
    // the overload that takes a list is called, not the one without ids.
    for (int i = 0; ids != nullptr && i < count; ++i) {
        if (auto id = TextOf(ids[i])) names.push_back(std::move(*id));
    }
    return OrvoGameCenter::Shared().RequestLeaderboards(std::move(names), callback);
}

int OrvoGameCenter_SubmitScores(const char* const* ids, const int64_t* values, int count,
                                OrvoResultCallback callback) {
    using Entry = OrvoGameCenter::ScoreEntry;
    return OrvoGameCenter::Shared().SubmitScores(EntriesOf<Entry>(ids, values, count), callback);
}

int OrvoGameCenter_SubmitScore(const char* id, int64_t value, OrvoResultCallback callback) {
    return OrvoGameCenter_SubmitScores(&id, &value, 1, callback);
}

bool OrvoGameCenter_ShowsCompletionBanner(void) {
    return OrvoGameCenter::Shared().ShowsCompletionBanner();
}

void OrvoGameCenter_SetShowsCompletionBanner(bool shows) {
    OrvoGameCenter::Shared().SetShowsCompletionBanner(shows);
}

int OrvoGameCenter_LogLevel(void) {
    return native::OrvoLog::GameCenter().Level();
}

// The level belongs to the log, not to the shared game center, so setting it doesn't create that
// instance.
void OrvoGameCenter_SetLogLevel(int level) {
    native::OrvoLog::GameCenter().SetLevel(level);
}

}  // extern "C"
