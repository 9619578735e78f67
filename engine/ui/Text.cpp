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
#include "engine/util/Utf8.h"

namespace engine {

Text::Text() : mesh_(std::make_shared<Mesh>("Text")) {
    mesh_->MarkDynamic();
    WantsPrepare();
    // Texture coordinates move when the atlas grows: every text of that font makes its mesh
    // again. The token is removed with the text, so the handler never sees a freed one.
    rebuilt_ = Font::textureRebuilt().Add([this](Font* font) {
        if (font == font_.get()) MarkDirty();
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
    if (size < Font::kMinSize || size > Font::kMaxSize)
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
    font_->RequestCharactersInTexture(text_, fontSize_);
    const std::u32string characters = Utf8::ToCodePoints(text_);
    vertices.reserve(characters.size() * 4);
    triangles.reserve(characters.size() * 6);

    // Lay out each line from x = 0 on its baseline, then move lines by the alignment.
    struct Line {
        std::size_t firstVertex;
        float width;
    };
    std::vector<Line> lines{{0, 0.0f}};
    const Color32 colour(color());
    float pen = 0.0f;
    float baseline = 0.0f;
    const float advanceY = static_cast<float>(font_->LineHeight(fontSize_)) * lineSpacing_;
    char32_t previous = 0;
    for (const char32_t c : characters) {
        if (c == U'\n') {
            lines.back().width = pen;
            baseline -= advanceY;
            pen = 0.0f;
            previous = 0;
            lines.push_back({vertices.size(), 0.0f});
            continue;
        }
        CharacterInfo info;
        if (!font_->GetCharacterInfo(c, info, fontSize_)) continue;
        if (previous != 0) pen += static_cast<float>(font_->GetKerning(previous, c, fontSize_));
        previous = c;
        if (info.glyphWidth() > 0 && info.glyphHeight() > 0) {
            const auto first = static_cast<std::uint32_t>(vertices.size());
            const float x0 = pen + static_cast<float>(info.minX);
            const float x1 = pen + static_cast<float>(info.maxX);
            const float y0 = baseline + static_cast<float>(info.minY);
            const float y1 = baseline + static_cast<float>(info.maxY);
            const Vector2 uv0 = info.uvBottomLeft;
            const Vector2 uv1 = info.uvTopRight;
            vertices.push_back({x0, y0, 0.0f, uv0.x, uv0.y, colour});
            vertices.push_back({x0, y1, 0.0f, uv0.x, uv1.y, colour});
            vertices.push_back({x1, y1, 0.0f, uv1.x, uv1.y, colour});
            vertices.push_back({x1, y0, 0.0f, uv1.x, uv0.y, colour});
            triangles.insert(triangles.end(),
                             {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        pen += static_cast<float>(info.advance);
    }
    lines.back().width = pen;

    const Rect area = builtFor_;
    const int anchor = static_cast<int>(alignment_);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const float ascent = static_cast<float>(font_->Ascent(fontSize_));
    const float blockHeight = ascent + advanceY * static_cast<float>(lines.size() - 1) +
                              static_cast<float>(font_->LineHeight(fontSize_)) - ascent;
    const float top = row == 0   ? area.yMax()
                      : row == 1 ? area.center().y + blockHeight / 2.0f
                                 : area.yMin() + blockHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t end = i + 1 < lines.size() ? lines[i + 1].firstVertex : vertices.size();
        const float w = lines[i].width;
        width_ = std::max(width_, w);
        const float left = column == 0   ? area.xMin()
                           : column == 1 ? area.center().x - w / 2.0f
                                         : area.xMax() - w;
        // Whole canvas units keep glyph texels on pixels at one unit per pixel.
        const float dx = std::round(left);
        const float dy = std::round(top - ascent);
        for (std::size_t v = lines[i].firstVertex; v < end; ++v) {
            vertices[v].x += dx;
            vertices[v].y += dy;
        }
    }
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
