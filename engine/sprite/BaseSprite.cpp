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

void BaseSprite::Collect(DrawQueue& queue, const Camera&) {
    const Material* material = DrawMaterial();
    if (material == nullptr) return;
    const Transform& placement = transform();
    const std::uint64_t version = placement.worldVersion();
    if (!quadFresh_ || quadVersion_ != version) {
        const SpriteDefinition* sprite = CurrentSprite();
        if (sprite == nullptr) return;
        const int quads = QuadCount(*sprite);
        if (quads <= 0) return;
        const Matrix4x4& toWorld = placement.localToWorldMatrix();
        const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
        if (quads > 1) {
            Vertex* out = queue.AddQuads(*this, material, collection_->texture().get(),
                                         queue.Depth(origin), quads);
            WriteQuads(out, toWorld, *sprite);
            if (!queue.Sees(out, quads * 4)) queue.DropLast();
            return;
        }
        WriteQuads(quad_, toWorld, *sprite);
        quadLo_ = quadHi_ = Vector3{quad_[0].x, quad_[0].y, quad_[0].z};
        for (const Vertex& v : quad_) {
            quadLo_ = {std::min(quadLo_.x, v.x), std::min(quadLo_.y, v.y),
                       std::min(quadLo_.z, v.z)};
            quadHi_ = {std::max(quadHi_.x, v.x), std::max(quadHi_.y, v.y),
                       std::max(quadHi_.z, v.z)};
        }
        quadVersion_ = version;
        quadFresh_ = true;
    }
    if (!queue.SeesBox(quadLo_, quadHi_)) return;
    const Matrix4x4& toWorld = placement.localToWorldMatrix();
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    Vertex* out =
        queue.AddQuads(*this, material, collection_->texture().get(), queue.Depth(origin), 1);
    std::copy(std::begin(quad_), std::end(quad_), out);
}

}  // namespace engine
