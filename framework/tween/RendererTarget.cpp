/*
 * Reads and writes the target's colour through its renderer's shared material, with one helper
 * resolving the material for both.
 */
#include "framework/tween/RendererTarget.h"

#include "engine/render/Material.h"

namespace orvo {
namespace {

engine::Material& SharedMaterial(engine::Renderer& renderer) {
    engine::Material* material = renderer.sharedMaterial().get();
    // Raising here names the renderer at fault instead of letting a null be dereferenced.
    if (material == nullptr) {
        throw engine::NullReferenceException("Renderer '" + renderer.name() +
                                             "' has no shared material to colour");
    }
    return *material;
}

}  // namespace

engine::Color RendererTarget::GetColor() {
    return SharedMaterial(ColorComponent()).color();
}

void RendererTarget::SetColor(engine::Color value) {
    SharedMaterial(ColorComponent()).SetColor(value);
}

}  // namespace orvo
