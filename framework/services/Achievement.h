#pragma once

#include <string>

#include "framework/services/GameCenterAchievement.h"

namespace orvo {

// An achievement whose progress lives in the persistent settings store under its key.
class Achievement : public GameCenterAchievement {
  public:
    // Read the stored progress at the key (default 0) as the initial progress. An empty key
    // raises ArgumentNullException; a started service InvalidOperationException.
    Achievement(std::string key, std::string id, int minimum, int maximum,
                std::optional<std::string> group = {});

    // Return the settings key path of the progress.
    const std::string& Key() const { return key_; }

  protected:
    // Store the progress at the key and mark the settings dirty, whatever the source.
    void OnProgressChanged(ChangeSource source, int progress) override;

  private:
    static std::string CheckedKey(std::string key);

    std::string key_;
};

}  // namespace orvo
