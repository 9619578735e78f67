/*
 * Maps layer numbers to names through one process-wide table of 32 strings, and builds bit masks
 * from names by looking each one up.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <initializer_list>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Built on first use, so the table exists even when called from another file's static
    // initialiser.
    static std::array<std::string, LayerMask::kLayerCount> names;
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " is outside 0 to 31");
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Names on layers 3 and 5 give 8 | 32 = 40. The shift is unsigned because layer 31 uses
        // the top bit, which makes the returned int negative.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::ClearLayerNames() {
    for (std::string& name : Names())
        name.clear();
}

}  // namespace engine
