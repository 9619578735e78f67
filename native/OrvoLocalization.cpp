/*
 * Finds the string table and resource files for the current language inside a bundle folder. One
 * language is shared by the whole process, taken from the environment on first use, and each
 * localization registers itself so that a language change can reload it. A reload tries the
 * current language, the preferred ones, Base and at last the bundle folder itself, and keeps the
 * chosen folder and its strings. Lookups of strings and files then use just that choice.
 */
#include "native/OrvoLocalization.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

#include "native/OrvoLog.h"
#include "native/SafeFile.h"
#include "native/StringsFile.h"

namespace native {

namespace {

// The mutex guards the other members and isn't recursive, so CurrentLanguage, PreferredLanguages
// and Reload must not be called while it is held. The instance pointers don't own: the constructor
// adds them and the destructor removes them.
struct LanguageState {
    std::mutex mutex;
    std::optional<std::string> current;
    std::optional<std::vector<std::string>> preferredOverride;
    std::set<OrvoLocalization*> instances;
};

// Never destroyed: localizations that outlive it at exit still unregister from it.
LanguageState& Languages() {
    static auto* state = new LanguageState;
    return *state;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

OrvoLocalization::OrvoLocalization(std::string bundlePath, std::optional<std::string> table)
    : bundlePath_(std::move(bundlePath)), table_(std::move(table)), localizedBundle_(bundlePath_) {
    // Runs before the lock is taken, because Reload locks the same mutex through CurrentLanguage.
    Reload();
    std::lock_guard lock(Languages().mutex);
    Languages().instances.insert(this);
}

OrvoLocalization::~OrvoLocalization() {
    std::lock_guard lock(Languages().mutex);
    Languages().instances.erase(this);
}

// Reduces a locale name to "ll" or "ll_CC", the form used in folder names: "en_US.UTF-8" gives
// "en_US", "pt-BR" gives "pt_BR" and "EN" gives "en". The country part keeps its case and may have
// 2 to 4 letters or digits, so "zh-Hans" passes as "zh_Hans".
std::optional<std::string> OrvoLocalization::NormalizeLanguage(const std::string& locale) {
    // "ll[_CC][.encoding][@modifier]": the encoding and modifier do not name a folder.
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    std::size_t i = 0;
    while (i < name.size() && IsLetter(name[i]))
        ++i;
    // Names such as "C" (1 letter) and "POSIX" (5 letters) name no language and end here.
    if (i < 2 || i > 3) return std::nullopt;
    std::string language = name.substr(0, i);
    // Setting bit 0x20 lowers ASCII letters, and the scan above let nothing else into the language
    // part.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](char c) { return static_cast<char>(c | 0x20); });
    if (i == name.size()) return language;
    if (name[i] != '_' && name[i] != '-') return std::nullopt;
    const std::string country = name.substr(i + 1);
    if (country.size() < 2 || country.size() > 4) return std::nullopt;
    for (char c : country) {
        if (!IsLetter(c) && !(c >= '0' && c <= '9')) return std::nullopt;
    }
    return language + "_" + country;
}

// Candidates come in order of priority, and a duplicate keeps its first place: LANGUAGE "de:fr_FR"
// with LANG "de_DE.UTF-8" gives de, fr_FR, de_DE. Values that don't normalize are dropped, so the
// result may be empty.
std::vector<std::string> OrvoLocalization::PreferredLanguages() {
    {
        std::lock_guard lock(Languages().mutex);
        if (Languages().preferredOverride) return *Languages().preferredOverride;
    }
    std::vector<std::string> candidates;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string rest = list;
        std::size_t start = 0;
        while (start <= rest.size()) {
            const std::size_t end = rest.find(':', start);
            // For the last item end is npos, and the huge length is cut to the rest of the text by
            // substr.
            candidates.push_back(rest.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable)) candidates.emplace_back(value);
    }
    std::vector<std::string> languages;
    for (const auto& candidate : candidates) {
        auto language = NormalizeLanguage(candidate);
        if (!language) continue;
        if (std::find(languages.begin(), languages.end(), *language) == languages.end()) {
            languages.push_back(std::move(*language));
        }
    }
    return languages;
}

std::string OrvoLocalization::CurrentLanguage() {
    {
        std::lock_guard lock(Languages().mutex);
        if (Languages().current) return *Languages().current;
    }
    const std::vector<std::string> preferred = PreferredLanguages();
    std::lock_guard lock(Languages().mutex);
    // The lock was released while the preferred languages were read, so another thread may have
    // set a language meanwhile; that one is kept.
    if (!Languages().current) Languages().current = preferred.empty() ? "Base" : preferred.front();
    return *Languages().current;
}

void OrvoLocalization::SetCurrentLanguage(const std::string& language) {
    std::vector<OrvoLocalization*> instances;
    {
        // Settles the default first, before the lock it needs itself. Choosing the language that
        // is already the default then returns below without a reload.
        CurrentLanguage();
        std::lock_guard lock(Languages().mutex);
        if (Languages().current == language) return;
        Languages().current = language;
        instances.assign(Languages().instances.begin(), Languages().instances.end());
    }
    // Reload locks the mutex again, so it works on a copy of the set after the lock is released.
    for (OrvoLocalization* instance : instances)
        instance->Reload();
}

// Doesn't reload: existing localizations keep their strings until their next Reload. It also drops
// the test override, so a test must reset before it sets its preferred languages.
void OrvoLocalization::ResetLanguage() {
    std::lock_guard lock(Languages().mutex);
    Languages().current.reset();
    Languages().preferredOverride.reset();
}

void OrvoLocalization::SetPreferredLanguagesForTesting(
    std::optional<std::vector<std::string>> languages) {
    std::lock_guard lock(Languages().mutex);
    Languages().preferredOverride = std::move(languages);
}

// Tries the full name, then the language alone: "en-US" looks for en_US.lproj and then en.lproj.
// "Base" needs its own case because its four letters would fail NormalizeLanguage.
std::optional<std::string> OrvoLocalization::LocalizedBundlePath(
    const std::string& identifier) const {
    OrvoLog& log = OrvoLog::Foundation();
    // The identifier becomes part of a path: only a language code with a country may.
    const std::optional<std::string> normal =
        identifier == "Base" ? std::optional<std::string>("Base") : NormalizeLanguage(identifier);
    if (!normal) {
        log.Debug("Failed to get bundle path for language '" + identifier + "'");
        return std::nullopt;
    }
    const std::size_t split = normal->find('_');
    if (split != std::string::npos) {
        const std::string path = bundlePath_ + "/" + *normal + ".lproj";
        if (SafeFile::IsFolder(path)) return path;
        log.Debug("Failed to get bundle path for language '" + *normal + "'");
    }
    const std::string language = normal->substr(0, split);
    const std::string path = bundlePath_ + "/" + language + ".lproj";
    if (SafeFile::IsFolder(path)) return path;
    log.Debug("Failed to get bundle path for language '" + language + "'");
    return std::nullopt;
}

// A missing table in an existing folder counts as loaded with no strings, so the folder can still
// supply resources. A refused or damaged file returns false and leaves strings_ as it was, which
// lets Reload go on to the next folder.
bool OrvoLocalization::Load(const std::string& folder) {
    const std::string file = folder + "/" + table_.value_or("Localizable") + ".strings";
    SafeFile::ReadResult read = SafeFile::Read(file, StringsFile::kMaxBytes);
    if (read.status == SafeFile::ReadStatus::Missing) {
        strings_.clear();
        return SafeFile::IsFolder(folder);
    }
    if (read.status == SafeFile::ReadStatus::Refused) {
        OrvoLog::Foundation().Error("The string table '" + file + "' is refused: " + read.reason);
        return false;
    }
    std::string error;
    auto table = StringsFile::Parse(read.bytes, &error);
    if (!table) {
        OrvoLog::Foundation().Error("The string table '" + file + "' is damaged: " + error);
        return false;
    }
    strings_ = std::move(*table);
    return true;
}

// The first folder that loads wins, and localizedBundle_ changes only after Load succeeds, so
// strings and resources come from the same folder. With "fr_CA" current, "fr_CA" and "de"
// preferred and only de.lproj present, both French folders fail and German is used.
void OrvoLocalization::Reload() {
    OrvoLog& log = OrvoLog::Foundation();
    const std::string language = CurrentLanguage();
    if (auto path = LocalizedBundlePath(language)) {
        if (Load(*path)) {
            localizedBundle_ = *path;
            log.Debug("Loaded '" + language + "' bundle for language '" + language + "'");
            return;
        }
        log.Debug("Failed to load '" + language + "' bundle for language '" + language + "'");
    }
    for (const std::string& preferred : PreferredLanguages()) {
        if (auto path = LocalizedBundlePath(preferred)) {
            if (Load(*path)) {
                localizedBundle_ = *path;
                log.Debug("Loaded preferred '" + preferred + "' bundle for language '" + language +
                          "'");
                return;
            }
            log.Debug("Failed to load '" + preferred + "' bundle for language '" + language + "'");
        }
    }
    const std::string base = bundlePath_ + "/Base.lproj";
    if (SafeFile::IsFolder(base)) {
        if (Load(base)) {
            localizedBundle_ = base;
            log.Debug("Loaded 'Base' bundle for language '" + language + "'");
            return;
        }
        log.Debug("Failed to load 'Base' bundle for language '" + language + "'");
    }
    localizedBundle_ = bundlePath_;
    // Load can fail without touching strings_, so they are cleared here; otherwise the previous
    // language's strings would stay.
    if (!Load(bundlePath_)) strings_.clear();
    log.Error("Failed to loaded bundle for language '" + language + "'");
}

// An unknown key comes back unchanged, so a missing translation shows as its key.
std::string OrvoLocalization::LocalizedString(const std::string& key) const {
    const auto it = strings_.find(key);
    return it == strings_.end() ? key : it->second;
}

std::optional<std::string> OrvoLocalization::PathForLocalizedResource(
    const std::string& fileName) const {
    // Splits at the last dot: "logo.tar.gz" becomes name "logo.tar" and type "gz". A name such as
    // ".png" leaves an empty name, which the other overload refuses.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return PathForLocalizedResource(fileName, "");
    return PathForLocalizedResource(fileName.substr(0, dot), fileName.substr(dot + 1));
}

std::optional<std::string> OrvoLocalization::PathForLocalizedResource(
    const std::string& name, const std::string& type) const {
    // Slashes in either part and names that start with ".." are refused, since both become part of
    // the path. "a..b" still passes.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") == 0 ||
        type.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const std::string path = localizedBundle_ + "/" + name + (type.empty() ? "" : "." + type);
    if (!SafeFile::IsRegularFile(path)) return std::nullopt;
    return path;
}

}  // namespace native
