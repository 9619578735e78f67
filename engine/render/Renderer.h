#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"

namespace engine {

class Camera;
class DrawQueue;
class Material;

// Base of everything that draws: holds the material and the sort order, and hands its geometry
// to the draw queue of each camera that sees it. Enabled renderers of active objects draw.
class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    // Return the enabled renderers of active objects (in no particular order).
    static const std::vector<Renderer*>& allRenderers();

    // The material shared with others (changing it changes them all).
    const std::shared_ptr<Material>& sharedMaterial() const noexcept { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own material: on first use a copy of the shared one that replaces it, so
    // changes stay on this renderer.
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material);

    // Renderers with a higher order draw later (over), whatever their depth.
    int sortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Return the world box around what it draws.
    virtual Bounds bounds() const = 0;
    // Add what it draws for the camera to the queue.
    virtual void Collect(DrawQueue& queue, const Camera& camera) = 0;
    // Return whether Collect leaves out what the camera cannot see by itself (otherwise the
    // renderer's bounds are checked first).
    virtual bool CullsInCollect() const { return false; }
    // Bring what it draws up to date before any camera collects (renderers that asked for it
    // with WantsPrepare). A prepare may make others stale again, so the renderer runs the
    // prepares twice.
    virtual void PrepareForRender() {}
    // Return the enabled renderers that asked to be prepared.
    static const std::vector<Renderer*>& preparedRenderers();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Renderer() = default;
    // Ask for PrepareForRender calls (call in the constructor).
    void WantsPrepare() { wantsPrepare_ = true; }
    // The material drawn with: the set one, else the class's default.
    const Material* DrawMaterial() const {
        return sharedMaterial_ ? sharedMaterial_.get() : DefaultMaterial().get();
    }
    // The material used when none is set.
    virtual const std::shared_ptr<Material>& DefaultMaterial() const;

  private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    int sortingOrder_ = 0;
    std::uint32_t registrySlot_ = 0xffffffffu;
    bool wantsPrepare_ = false;
};

}  // namespace engine
