#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/localization/TextTable.h"
#include "engine/util/Event.h"

namespace engine {

// The game's texts in the current language. One text table per culture lives in the assets
// folder's lang/ folder as <culture code>.lang (format: assets/lang/README.md); the codes of
// those files are the available cultures. The service is a component on its own game object:
// Instance makes it on first use, in the culture of the user's language when there is a table
// for it, else in kDefaultCulture. Main thread only.
class LanguageService final : public MonoBehaviour {
  public:
    // The culture a new service falls back to.
    static constexpr std::string_view kDefaultCulture = "en";
    // The folder under the assets folder that holds the tables.
    static constexpr std::string_view kFolder = "lang";
    // Missing keys beyond this many are no longer reported one by one.
    static constexpr std::size_t kMaxReportedMissingKeys = 1024;

    // Return the service, making it (on a new game object in the active scene) when there is
    // none. Without a running runtime it raises InvalidOperationException.
    static LanguageService* Instance();
    // Return whether the service exists; never makes one.
    static bool HasInstance();

    // Keep the service's game object across scene loads; otherwise it goes with its scene.
    void KeepAcrossScenes();
    // Switch to the culture's table and raise languageChanged once. Return false, log an
    // error and keep the current language when the code is not an available culture or its
    // table cannot be read. Switching to the current culture changes nothing and raises
    // nothing.
    bool SwitchLanguage(std::string_view cultureCode);
    // Return the key's text in the current language. A key the table does not hold gives an
    // empty text and one warning per key and language.
    std::string LookupText(std::string_view key);

    // Return the culture whose texts are shown; empty when no table could be read.
    const std::string& currentCulture() const { return culture_; }
    // Return the codes of the tables found when the service started, sorted.
    const std::vector<std::string>& availableCultures() const { return cultures_; }
    // Return the event raised after each change of language. Exceptions its handlers throw
    // are logged; the switch stands.
    Event<>& languageChanged() { return languageChanged_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    std::string TablePath(std::string_view culture) const;
    void FindCultures();
    void StartInUserLanguage();
    bool Load(std::string_view culture);
    void ReportMissing(std::string_view key);

    static inline Handle<LanguageService> registered_;

    std::string folder_;
    std::vector<std::string> cultures_;
    std::string culture_;
    TextTable table_;
    std::unordered_set<std::string> reportedMissing_;
    bool missingOverflow_ = false;
    Event<> languageChanged_;
};

}  // namespace engine
