#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers by name. The game registers its names at start; the engine holds none.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;

    // Return the layer with the name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // Return the name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Name a layer (0 to 31; others raise ArgumentOutOfRangeException); "" unnames it.
    static void SetLayerName(int layer, std::string name);
    // Return the mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Forget every layer name (fresh engine state for tests).
    static void ClearLayerNames();
};

}  // namespace engine
