/*
 * Finds the text tables in a folder, loads one and answers key lookups from it. Awake registers
 * the service, lists the cultures and only then picks a starting language, since the choice is
 * made from that list. SwitchLanguage and the start both go through Load, which replaces table and
 * culture together or leaves both alone. A lookup that fails goes to ReportMissing, which warns
 * once per key until the next successful load.
 */
#include "engine/localization/LanguageService.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/SystemLanguage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Utf8.h"

namespace engine {
namespace {

constexpr std::string_view kExtension = ".lang";
// Codes are file names and appear in messages; a folder of stray files must not make the list
// (or a message) unbounded.
constexpr std::size_t kMaxCodeBytes = 16;
constexpr std::size_t kMaxCultures = 64;
// Bounds all entries looked at, including folders and files of other types, while kMaxCultures
// bounds only accepted tables.
constexpr int kMaxFolderEntries = 1024;
constexpr std::size_t kShownBytes = 64;

// A culture code as tables are named: a letter, then letters, digits and '-' ("en", "pt-BR").
bool IsCultureCode(std::string_view code) {
    if (code.empty() || code.size() > kMaxCodeBytes) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(code.front())) return false;
    return std::all_of(code.begin(), code.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '-'; });
}

// Text from a caller or a file name, made safe and short for a log line.
std::string Shown(std::string_view text) {
    // Sanitize runs after the cut, because cutting at 64 bytes can split a multi-byte UTF-8
    // character.
    std::string shown = Utf8::Sanitize(text.substr(0, kShownBytes));
    if (text.size() > kShownBytes) shown += "...";
    return shown;
}

std::string JoinedCodes(const std::vector<std::string>& codes) {
    return codes.empty() ? std::string("none") : Utf8::Join(", ", codes);
}

}  // namespace

LanguageService* LanguageService::Instance() {
    if (LanguageService* service = registered_.Get()) return service;
    // No service is registered, but a component may still exist; adopting it avoids making a
    // second one.
    if (auto* found = Object::FindObjectOfType<LanguageService>()) {
        registered_ = found;
        return found;
    }
    const Runtime* runtime = Runtime::Current();
    if (runtime == nullptr || runtime->isShutDown()) {
        throw InvalidOperationException(
            "LanguageService::Instance: there is no running engine to make the service in");
    }
    // Awake registers the new service.
    return GameObject::Create("LanguageService")->AddComponent<LanguageService>();
}

// Looks only at the registration, without the object search that Instance falls back on.
bool LanguageService::HasInstance() {
    return static_cast<bool>(registered_);
}

void LanguageService::Awake() {
    if (LanguageService* current = registered_.Get(); current != nullptr && current != this) {
        Debug::LogError("LanguageService: a second service woke up; it replaces the first");
    }
    registered_ = this;
    folder_ = (std::filesystem::path(Resources::assetsRoot()) / kFolder).string();
    FindCultures();
    StartInUserLanguage();
}

void LanguageService::OnDestroy() {
    // A service that was replaced by a later one must not clear its successor's registration when
    // it is destroyed.
    if (registered_.Get() == this) registered_.Reset();
}

void LanguageService::KeepAcrossScenes() {
    Object::DontDestroyOnLoad(&gameObject());
}

bool LanguageService::SwitchLanguage(std::string_view cultureCode) {
    // A code must be in the list made at start before it is turned into a path, so a file added
    // later is not picked up. The comparison is exact, including case.
    if (std::find(cultures_.begin(), cultures_.end(), cultureCode) == cultures_.end()) {
        Debug::LogError("LanguageService: there is no text table for the culture '" +
                        Shown(cultureCode) + "' (available: " + JoinedCodes(cultures_) +
                        "); the language stays '" + culture_ + "'");
        return false;
    }
    // culture_ is empty if no table loaded at start, so this shortcut cannot apply then and the
    // table is read.
    if (cultureCode == culture_) return true;
    if (!Load(cultureCode)) return false;
    // Raised after Load has replaced the table, so handlers that look up texts get the new
    // language.
    Guarded([&] { languageChanged_.Invoke(); }, "a language-changed handler");
    return true;
}

std::string LanguageService::LookupText(std::string_view key) {
    // Returns a copy, which stays valid when a later switch replaces the table. A key with an
    // empty text counts as found and causes no warning.
    if (const std::string* text = table_.Find(key)) return *text;
    ReportMissing(key);
    return {};
}

std::string LanguageService::TablePath(std::string_view culture) const {
    return (std::filesystem::path(folder_) / (std::string(culture) + std::string(kExtension)))
        .string();
}

void LanguageService::FindCultures() {
    namespace fs = std::filesystem;
    cultures_.clear();
    std::error_code error;
    int examined = 0;
    // Uses the error_code forms, so a missing or unreadable folder ends the loop without an
    // exception; the empty list is reported at the end.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (++examined > kMaxFolderEntries) {
            Debug::LogWarning("LanguageService: more than " + std::to_string(kMaxFolderEntries) +
                              " files in '" + folder_ + "'; the rest are not looked at");
            break;
        }
        const fs::path& file = it->path();
        std::error_code kind;
        if (file.extension() != kExtension || !it->is_regular_file(kind)) continue;
        const std::string code = file.stem().string();
        if (!IsCultureCode(code)) {
            Debug::LogWarning("LanguageService: '" + Shown(file.filename().string()) +
                              "' is not named by a culture code; ignored");
            continue;
        }
        // Reached only by a valid table name beyond the 64th. Directory order is unspecified, so
        // which tables are kept is too; sorting happens afterwards.
        if (cultures_.size() == kMaxCultures) {
            Debug::LogWarning("LanguageService: more than " + std::to_string(kMaxCultures) +
                              " text tables in '" + folder_ + "'; the rest are ignored");
            break;
        }
        cultures_.push_back(code);
    }
    std::sort(cultures_.begin(), cultures_.end());
    if (cultures_.empty()) Debug::LogError("LanguageService: no text tables in '" + folder_ + "'");
}

void LanguageService::StartInUserLanguage() {
    // The user's language first, then the default, then any table that reads.
    std::vector<std::string> order;
    // Tables matching the user's language are tried in sorted order. With de, en and fr, where
    // only fr matches, the order is fr, en, de, en, fr; the first that loads ends the search.
    const SystemLanguage user = Application::systemLanguage();
    for (const std::string& code : cultures_) {
        if (SystemLanguageFromLocale(code) == user) order.push_back(code);
    }
    order.emplace_back(kDefaultCulture);
    order.insert(order.end(), cultures_.begin(), cultures_.end());
    for (const std::string& code : order) {
        // The default culture is queued without knowing whether it has a table, hence this check.
        // No languageChanged is raised for the starting language.
        if (std::find(cultures_.begin(), cultures_.end(), code) != cultures_.end() && Load(code))
            return;
    }
}

bool LanguageService::Load(std::string_view culture) {
    const std::string path = TablePath(culture);
    std::string error;
    std::vector<std::string> problems;
    // The result stays in a local until it is known to be good, so a failed load leaves the
    // current texts and culture as they were.
    std::optional<TextTable> table = TextTable::Load(path, error, problems);
    if (!table) {
        Debug::LogError("LanguageService: the text table of '" + std::string(culture) +
                        "' cannot be used: " + error + "; the language stays '" + culture_ + "'");
        return false;
    }
    for (const std::string& problem : problems)
        Debug::LogWarning("LanguageService: " + path + ", " + problem);
    table_ = std::move(*table);
    culture_ = std::string(culture);
    // Warnings count per language, so a key already reported may be reported again after a switch.
    reportedMissing_.clear();
    missingOverflow_ = false;
    return true;
}

void LanguageService::ReportMissing(std::string_view key) {
    std::string name(key);
    if (reportedMissing_.contains(name)) return;
    // Caps the memory used for remembered keys. The 1025th distinct key logs one closing warning,
    // and missingOverflow_ silences the ones after it.
    if (reportedMissing_.size() == kMaxReportedMissingKeys) {
        if (!missingOverflow_) {
            Debug::LogWarning("LanguageService: more than " +
                              std::to_string(kMaxReportedMissingKeys) +
                              " keys without a text; no more are reported");
        }
        missingOverflow_ = true;
        return;
    }
    reportedMissing_.insert(std::move(name));
    Debug::LogWarning("LanguageService: no text for the key '" + Shown(key) + "' in the culture '" +
                      culture_ + "'");
}

}  // namespace engine
