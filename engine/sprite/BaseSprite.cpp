/*
 * Turns the current sprite of a collection into textured quads for the draw queue. A sprite of one
 * quad is cached in two steps: localQuad_ holds its look in local space, and quad_ holds the same
 * corners placed in the world, redone when the transform's version changes. Collect refreshes
 * whichever step is out of date, tests the cached box and copies the quad out. Sprites of several
 * quads skip the cache and are written into the queue on each call.
 */
#include "engine/sprite/BaseSprite.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {

void BaseSprite::SetSprite(std::shared_ptr<SpriteCollection> collection, int spriteId) {
    // Checked before anything is stored, so a failed call leaves the sprite as it was. Without a
    // collection, any id is accepted.
    if (collection && !collection->IsValidSpriteId(spriteId))
        throw IndexOutOfRangeException("Sprite collection '" + collection->name() +
                                       "' has no sprite id " + std::to_string(spriteId));
    collection_ = std::move(collection);
    spriteId_ = spriteId;
    LookChanged();
}

void BaseSprite::SetSprite(int spriteId) {
    SetSprite(collection_, spriteId);
}

bool BaseSprite::SetSprite(std::string_view name) {
    // A missing collection and an unknown name both end up as -1, and the current sprite then
    // stays in place.
    const int id = collection_ ? collection_->GetSpriteIdByName(name, -1) : -1;
    if (id < 0) {
        Debug::LogError("Sprite '" + gameObject().name() + "': no sprite named '" +
                        std::string(name) + "' in collection '" +
                        (collection_ ? collection_->name() : std::string("(none)")) + "'");
        return false;
    }
    spriteId_ = id;
    LookChanged();
    return true;
}

// Null means there is nothing to show: Collect adds no quad and bounds shrinks to a point.
const SpriteDefinition* BaseSprite::CurrentSprite() const {
    if (!collection_ || !collection_->IsValidSpriteId(spriteId_)) return nullptr;
    return &collection_->definition(spriteId_);
}

const std::shared_ptr<Material>& BaseSprite::DefaultMaterial() const {
    // Static, so that the returned reference stays valid when there is no collection.
    static const std::shared_ptr<Material> none;
    return collection_ ? collection_->material() : none;
}

// The pivot is a fraction of the size and lands on the local origin. A sprite of 2 by 4 units with
// pivot (0.5, 0) gives x -1, y 0, width 2, height 4.
Rect BaseSprite::LocalRect(const SpriteDefinition& sprite) const {
    const Vector2 size = sprite.pixelSize * SpriteCollection::kUnitsPerPixel;
    return {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
}

// Offset and size scale together, so the pivot stays on the origin. A negative scale mirrors: x -1
// and width 2 become x 1 and width -2 at scale -1.
Rect BaseSprite::ScaledRect(const Rect& rect) const {
    return {rect.x * scale_.x, rect.y * scale_.y, rect.width * scale_.x, rect.height * scale_.y};
}

// Must match what WriteQuads fills, since Collect reserves this many quads of four vertices each.
int BaseSprite::QuadCount(const SpriteDefinition&) const {
    return 1;
}

void BaseSprite::WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                            const SpriteDefinition& sprite) const {
    WriteQuad(out, toWorld, ScaledRect(LocalRect(sprite)), sprite.uv, vertexColor());
}

Bounds BaseSprite::bounds() const {
    const SpriteDefinition* sprite = CurrentSprite();
    if (sprite == nullptr) return Bounds(transform().position(), Vector3::zero);
    return WorldBoundsOf(transform().localToWorldMatrix(), ScaledRect(LocalRect(*sprite)));
}

void BaseSprite::PlaceQuad(const Matrix4x4& toWorld) {
    // The matrix is read into locals once (the stores into quad_ could alias it), the corners
    // are computed in registers and the box taken from them: reading them back from quad_
    // right after the stores would stall on every one.
    const auto& m = toWorld.m;
    const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m12 = m[12], m13 = m[13], m14 = m[14];
    float xs[4];
    float ys[4];
    float zs[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& local = localQuad_[i];
        // The translation sits in m[12] to m[14]. With no rotation or scale and a translation of
        // (5, 2, 0), the corner (1, 0, 0) becomes (6, 2, 0).
        xs[i] = m0 * local.x + m4 * local.y + m8 * local.z + m12;
        ys[i] = m1 * local.x + m5 * local.y + m9 * local.z + m13;
        zs[i] = m2 * local.x + m6 * local.y + m10 * local.z + m14;
    }
    Vector3 lo{xs[0], ys[0], zs[0]};
    Vector3 hi = lo;
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, xs[i]), std::min(lo.y, ys[i]), std::min(lo.z, zs[i])};
        hi = {std::max(hi.x, xs[i]), std::max(hi.y, ys[i]), std::max(hi.z, zs[i])};
    }
    for (int i = 0; i < 4; ++i) {
        Vertex& v = quad_[i];
        v.x = xs[i];
        v.y = ys[i];
        v.z = zs[i];
        v.u = localQuad_[i].u;
        v.v = localQuad_[i].v;
        v.color = localQuad_[i].color;
    }
    quadLo_ = lo;
    quadHi_ = hi;
}

void BaseSprite::Collect(DrawQueue& queue, const Camera&) {
    const Material* material = DrawMaterial();
    if (material == nullptr) return;
    const Transform& placement = transform();
    const std::uint64_t version = placement.worldVersion();
    if (!lookFresh_) {
        const SpriteDefinition* sprite = CurrentSprite();
        if (sprite == nullptr) return;
        const int quads = QuadCount(*sprite);
        if (quads <= 0) return;
        if (quads > 1) {
            const Matrix4x4& toWorld = placement.localToWorldMatrix();
            const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
            Vertex* out = queue.AddQuads(*this, material, collection_->texture().get(),
                                         queue.Depth(origin), quads);
            WriteQuads(out, toWorld, *sprite);
            // The corners are known only once written, so the quads are added first and taken back
            // when out of view. Nothing else may be added in between.
            if (!queue.Sees(out, quads * 4)) queue.DropLast();
            return;
        }
        WriteQuads(localQuad_, Matrix4x4::identity, *sprite);
        lookFresh_ = true;
        // Forces PlaceQuad below even if the transform has not moved, which works as long as
        // worldVersion is not 0.
        quadVersion_ = 0;
    }
    const Matrix4x4& toWorld = placement.localToWorldMatrix();
    if (quadVersion_ != version) {
        PlaceQuad(toWorld);
        quadVersion_ = version;
    }
    if (!queue.SeesBox(quadLo_, quadHi_)) return;
    // Depth is taken at the transform's origin, which is the sprite's pivot and not the middle of
    // the quad.
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    Vertex* out =
        queue.AddQuads(*this, material, collection_->texture().get(), queue.Depth(origin), 1);
    // A fixed-size copy the compiler writes inline (std::copy calls memmove here).
    std::memcpy(out, quad_, sizeof quad_);
}

}  // namespace engine
