#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/util/Exceptions.h"

namespace engine {

Text::Text() : mesh_(std::make_shared<Mesh>("Text")) {
    mesh_->MarkDynamic();
    WantsPrepare();
    // Texture coordinates move when the atlas grows: every text of that font makes its mesh
    // again. The token is removed with the text, so the handler never sees a freed one.
    rebuilt_ = Font::textureRebuilt().Add([this](Font& font) {
        if (&font == font_.get()) MarkDirty();
    });
}

Text::~Text() {
    Font::textureRebuilt().Remove(rebuilt_);
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    MarkDirty();
}

void Text::SetFontSize(int size) {
    if (size < 1 || size > Font::kMaxFontSize)
        throw ArgumentOutOfRangeException("Text '" + gameObject().name() + "': font size " +
                                          std::to_string(size) + " is outside 1..512");
    fontSize_ = size;
    MarkDirty();
}

void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    MarkDirty();
}

void Text::SetColor(Color colour) {
    Graphic::SetColor(colour);
    MarkDirty();
}

const std::shared_ptr<Material>& Text::DefaultMaterial() const {
    static const std::shared_ptr<Material> none;
    return font_ ? font_->material() : none;
}

float Text::preferredWidth() {
    mesh();
    return width_;
}

const Mesh& Text::mesh() {
    if (dirty_ || !(rectTransform().rect() == builtFor_)) Rebuild();
    return *mesh_;
}

void Text::Rebuild() {
    dirty_ = false;
    builtFor_ = rectTransform().rect();
    width_ = 0.0f;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> triangles;
    if (!font_ || text_.empty()) {
        mesh_->SetGeometry(std::move(vertices), std::move(triangles));
        return;
    }
    const int anchor = static_cast<int>(alignment_);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    // The layout steps lines by the font's line height scaled to the size; the spacing here
    // is a factor of that step.
    const float scale = static_cast<float>(fontSize_) / static_cast<float>(font_->fontSize());
    const float lineHeight = std::round(static_cast<float>(font_->lineHeight()) * scale);
    const float ascent = static_cast<float>(font_->ascent()) * scale;
    TextLayoutSettings settings;
    settings.size = fontSize_;
    settings.color = color();
    settings.alignment = column == 0   ? TextAlignment::Left
                         : column == 1 ? TextAlignment::Center
                                       : TextAlignment::Right;
    settings.lineSpacing = lineHeight * (lineSpacing_ - 1.0f);
    const Vector2 size = layout_.Build(*font_, text_, settings, quads_);
    width_ = size.x;

    // Lines come aligned about x = 0 with the first baseline at y = 0; move the block into the
    // rectangle. It reaches from the first line's top to the last line's line-height bottom.
    const Rect area = builtFor_;
    const float blockHeight = size.y - ascent + lineHeight;
    const float top = row == 0   ? area.yMax()
                      : row == 1 ? area.center().y + blockHeight / 2.0f
                                 : area.yMin() + blockHeight;
    const float dx = column == 0 ? area.xMin() : column == 1 ? area.center().x : area.xMax();
    const float dy = top - ascent;
    const Color32 colour(color());
    vertices.reserve(quads_.vertices.size());
    for (std::size_t i = 0; i < quads_.vertices.size(); ++i) {
        const Vector3& p = quads_.vertices[i];
        const Vector2& uv = quads_.uv[i];
        // Whole canvas units keep glyph texels on pixels at one unit per pixel. Every corner of
        // a line has the same fraction, so rounding half up moves the line as one.
        vertices.push_back(
            {std::floor(p.x + dx + 0.5f), std::floor(p.y + dy + 0.5f), 0.0f, uv.x, uv.y, colour});
    }
    triangles.assign(quads_.indices.begin(), quads_.indices.end());
    mesh_->SetGeometry(std::move(vertices), std::move(triangles));
}

void Text::Collect(DrawQueue& queue, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (material == nullptr || !DrawnBy(camera)) return;
    const Mesh& built = mesh();
    if (built.triangles().empty()) return;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    queue.AddMesh(*this, material, font_->texture().get(), queue.Depth(origin), built, toWorld);
}

}  // namespace engine
