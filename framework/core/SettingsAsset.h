#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resource/ScriptableObject.h"

namespace orvo {

// Base of every settings asset: a data asset shipped with the app and loaded once by resource
// path.
class SettingsAsset : public engine::ScriptableObject {
  public:
    // The resource path the settings asset is loaded from.
    static constexpr std::string_view ResourcePath = "Orvo/FrameworkSettings";

    SettingsAsset() = default;

    // Return the settings asset, loading it on first use. A missing asset raises
    // EngineException naming the path; the next call tries to load it again.
    static SettingsAsset& Instance();
    // Forget the loaded asset; the next Instance loads it again.
    static void ClearCachedInstance();

    // Return the asset's id: its name, or its generated identifier when the name is empty.
    std::string Id();
    // Return the generated identifier, made from a new random GUID on first request.
    const std::string& GeneratedId();
    // Return the creation time in ticks (0 until stamped).
    std::int64_t CreationTicks() const { return creationTicks_; }
    // Set the creation time to the current UTC time.
    void Stamp();

  private:
    std::string generatedId_;
    std::int64_t creationTicks_ = 0;
};

}  // namespace orvo
