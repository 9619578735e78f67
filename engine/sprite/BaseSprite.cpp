#include "engine/sprite/BaseSprite.h"

#include <algorithm>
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

const SpriteDefinition* BaseSprite::CurrentSprite() const {
    if (!collection_ || !collection_->IsValidSpriteId(spriteId_)) return nullptr;
    return &collection_->definition(spriteId_);
}

const std::shared_ptr<Material>& BaseSprite::DefaultMaterial() const {
    static const std::shared_ptr<Material> none;
    return collection_ ? collection_->material() : none;
}

Rect BaseSprite::LocalRect(const SpriteDefinition& sprite) const {
    const Vector2 size = sprite.pixelSize * SpriteCollection::kUnitsPerPixel;
    return {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
}

Rect BaseSprite::ScaledRect(const Rect& rect) const {
    return {rect.x * scale_.x, rect.y * scale_.y, rect.width * scale_.x, rect.height * scale_.y};
}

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
    // Corners are computed in registers and the box taken from them: reading them back from
    // quad_ right after the stores would stall on every one.
    const auto& m = toWorld.m;
    Vector3 lo{};
    Vector3 hi{};
    for (int i = 0; i < 4; ++i) {
        const Vertex& local = localQuad_[i];
        const float x = m[0] * local.x + m[4] * local.y + m[8] * local.z + m[12];
        const float y = m[1] * local.x + m[5] * local.y + m[9] * local.z + m[13];
        const float z = m[2] * local.x + m[6] * local.y + m[10] * local.z + m[14];
        if (i == 0) {
            lo = hi = Vector3{x, y, z};
        } else {
            lo = {std::min(lo.x, x), std::min(lo.y, y), std::min(lo.z, z)};
            hi = {std::max(hi.x, x), std::max(hi.y, y), std::max(hi.z, z)};
        }
        quad_[i] = Vertex{x, y, z, local.u, local.v, local.color};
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
            if (!queue.Sees(out, quads * 4)) queue.DropLast();
            return;
        }
        WriteQuads(localQuad_, Matrix4x4::identity, *sprite);
        lookFresh_ = true;
        quadVersion_ = 0;
    }
    const Matrix4x4& toWorld = placement.localToWorldMatrix();
    if (quadVersion_ != version) {
        PlaceQuad(toWorld);
        quadVersion_ = version;
    }
    if (!queue.SeesBox(quadLo_, quadHi_)) return;
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    Vertex* out =
        queue.AddQuads(*this, material, collection_->texture().get(), queue.Depth(origin), 1);
    std::copy(std::begin(quad_), std::end(quad_), out);
}

}  // namespace engine
