#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace native {

// Localized texts of a resource bundle (a folder of <language>.lproj folders, each holding
// string tables) for a process-wide current language: the best matching language folder, then
// the preferred languages, then "Base", then the bundle folder itself.
class OrvoLocalization {
  public:
    // Serve the bundle folder with the default table ("Localizable") or the named one.
    explicit OrvoLocalization(std::string bundlePath, std::optional<std::string> table = {});
    ~OrvoLocalization();
    OrvoLocalization(const OrvoLocalization&) = delete;
    OrvoLocalization& operator=(const OrvoLocalization&) = delete;

    // Return the current language: on first use the first preferred language, or "Base".
    static std::string CurrentLanguage();
    // Change the current language; a change reloads every localization.
    static void SetCurrentLanguage(const std::string& language);
    // Return the user's preferred languages from the environment (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG), as folder names ("en_US", "ru"); codes that are not a language code
    // with an optional country are left out.
    static std::vector<std::string> PreferredLanguages();
    // Return the folder-name form of a locale name ("en_US.UTF-8" -> "en_US", "pt-BR" ->
    // "pt_BR"), or nullopt for anything that is not letters, an optional '_' or '-' and a
    // country ("C", "POSIX", "../x").
    static std::optional<std::string> NormalizeLanguage(const std::string& locale);
    // Forget the current language and the preferred-language override (tests).
    static void ResetLanguage();
    // Use these preferred languages in place of the environment's (tests).
    static void SetPreferredLanguagesForTesting(std::optional<std::vector<std::string>> languages);

    // Return the text of the key, or the key itself when the table lacks it.
    std::string LocalizedString(const std::string& key) const;
    // Return the path of a resource in the chosen folder ("alert.png"), or nullopt.
    std::optional<std::string> PathForLocalizedResource(const std::string& fileName) const;
    std::optional<std::string> PathForLocalizedResource(const std::string& name,
                                                        const std::string& type) const;
    // Return the language folder's path for an identifier: "<language>_<country>.lproj", then
    // "<language>.lproj"; nullopt when neither exists.
    std::optional<std::string> LocalizedBundlePath(const std::string& identifier) const;
    // Choose the folder again for the current language.
    void Reload();

    const std::string& BundlePath() const { return bundlePath_; }
    // Return the chosen folder (the bundle folder as the last resort).
    const std::string& LocalizedBundle() const { return localizedBundle_; }
    const std::optional<std::string>& Table() const { return table_; }

  private:
    bool Load(const std::string& folder);

    std::string bundlePath_;
    std::optional<std::string> table_;
    std::string localizedBundle_;
    std::map<std::string, std::string> strings_;
};

}  // namespace native
