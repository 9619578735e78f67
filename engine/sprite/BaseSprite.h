#pragma once

#include <memory>
#include <string_view>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"

namespace engine {

class SpriteCollection;
struct SpriteDefinition;

// What every sprite kind shares: a sprite of a collection, a colour with alpha and its own
// mesh scale (a negative x or y flips it). It draws with the collection's material unless a
// material is set.
class BaseSprite : public Renderer {
  public:
    const std::shared_ptr<SpriteCollection>& collection() const noexcept { return collection_; }
    // Show the sprite of the id in another collection.
    void SetSprite(std::shared_ptr<SpriteCollection> collection, int spriteId);
    // Show the sprite of the id; an id the collection lacks raises IndexOutOfRangeException.
    void SetSprite(int spriteId);
    // Show the sprite of the name; a name the collection lacks logs an error and keeps the
    // current look. Return whether it changed to the name.
    bool SetSprite(std::string_view name);
    int spriteId() const noexcept { return spriteId_; }
    // Return the sprite shown, or null without a collection.
    const SpriteDefinition* CurrentSprite() const;

    Color color() const noexcept { return color_; }
    void SetColor(Color colour) {
        color_ = colour;
        LookChanged();
    }
    Vector3 scale() const noexcept { return scale_; }
    void SetScale(Vector3 scale) {
        scale_ = scale;
        LookChanged();
    }
    bool FlipX() const noexcept { return scale_.x < 0.0f; }
    void SetFlipX(bool flip) {
        scale_.x = flip ? -std::abs(scale_.x) : std::abs(scale_.x);
        LookChanged();
    }
    bool FlipY() const noexcept { return scale_.y < 0.0f; }
    void SetFlipY(bool flip) {
        scale_.y = flip ? -std::abs(scale_.y) : std::abs(scale_.y);
        LookChanged();
    }

    Bounds bounds() const override;
    void Collect(DrawQueue& queue, const Camera& camera) override;
    bool CullsInCollect() const override { return true; }

  protected:
    BaseSprite() = default;
    const std::shared_ptr<Material>& DefaultMaterial() const override;
    // The sprite's extent in its object's space, before the mesh scale.
    virtual Rect LocalRect(const SpriteDefinition& sprite) const;
    // Return how many quads the kind draws for the sprite.
    virtual int QuadCount(const SpriteDefinition& sprite) const;
    // Write the kind's quads (positions in the object's space after the mesh scale).
    virtual void WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                            const SpriteDefinition& sprite) const;
    // The extent scaled by the mesh scale.
    Rect ScaledRect(const Rect& rect) const;
    Color32 vertexColor() const { return Color32(color_); }
    // Call after anything that changes the quads written (the one-quad cache is dropped).
    void LookChanged() noexcept { lookFresh_ = false; }

  private:
    std::shared_ptr<SpriteCollection> collection_;
    int spriteId_ = 0;
    Color color_ = Color::white;
    Vector3 scale_{1.0f, 1.0f, 1.0f};
    // Write the one-quad look placed by toWorld into quad_, with its box.
    void PlaceQuad(const Matrix4x4& toWorld);

    // A one-quad sprite keeps its world vertices and box: most sprites do not move or change
    // from one frame to the next, and copying four vertices costs less than writing them.
    // Its quad in its own space is kept as well, so a move only places the four corners again.
    bool lookFresh_ = false;
    std::uint64_t quadVersion_ = 0;  // the world version quad_ was placed at (0: never)
    Vector3 quadLo_{};
    Vector3 quadHi_{};
    Vertex quad_[4];
    Vertex localQuad_[4];
};

}  // namespace engine
