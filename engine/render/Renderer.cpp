/*
 * Keeps the shared lists of enabled renderers and settles which material each one holds. OnEnable
 * and OnDisable add and remove a renderer, and the scene renderer walks both lists each frame. A
 * renderer remembers its registry slot, with 0xffffffff meaning it is not listed.
 */
#include "engine/render/Renderer.h"

#include <utility>

#include "engine/render/Material.h"

namespace engine {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

std::vector<Renderer*>& Prepared() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::~Renderer() {
    // A virtual call from a destructor runs this class's own OnDisable, which takes the pointer
    // out of the lists before the object is gone.
    OnDisable();
}

const std::vector<Renderer*>& Renderer::allRenderers() {
    return Registry();
}

const std::vector<Renderer*>& Renderer::preparedRenderers() {
    return Prepared();
}

void Renderer::OnEnable() {
    if (registrySlot_ != 0xffffffffu) return;
    registrySlot_ = static_cast<std::uint32_t>(Registry().size());
    Registry().push_back(this);
    if (wantsPrepare_) Prepared().push_back(this);
}

void Renderer::OnDisable() {
    if (registrySlot_ == 0xffffffffu) return;
    // Swap with the last: leaving is O(1) with thousands of sprites; draw order comes from the
    // sort, not from this list.
    auto& renderers = Registry();
    // With A, B and C in slots 0 to 2, removing A moves C to slot 0. The last entry is copied onto
    // itself, so its slot is reset only after the pop.
    Renderer* last = renderers.back();
    renderers[registrySlot_] = last;
    last->registrySlot_ = registrySlot_;
    renderers.pop_back();
    registrySlot_ = 0xffffffffu;
    // Few renderers ask to be prepared (text); a scan is enough.
    if (wantsPrepare_) std::erase(Prepared(), this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    // The flag makes the copy happen once; later calls return the same material until
    // SetSharedMaterial clears it.
    if (!ownsMaterial_) {
        const std::shared_ptr<Material>& source =
            sharedMaterial_ ? sharedMaterial_ : DefaultMaterial();
        if (source) {
            auto copy = std::make_shared<Material>(*source);
            copy->SetName(source->name() + " (Instance)");
            sharedMaterial_ = std::move(copy);
        }
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = true;
}

const std::shared_ptr<Material>& Renderer::DefaultMaterial() const {
    static const std::shared_ptr<Material> none;
    return none;
}

}  // namespace engine
