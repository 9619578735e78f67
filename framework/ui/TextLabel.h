#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Vertex.h"
#include "engine/text/CharacterInfo.h"
#include "engine/util/Event.h"

namespace engine {
class Font;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace orvo {

// The label's settings are plain ints (stored as set); these name the values it draws.
enum class LabelHorizontalAlignment : int { Center = 0, Left = 1, Right = 2 };
enum class LabelVerticalAlignment : int { Middle = 0, Bottom = 1, Top = 2 };
enum class LabelEffect : int { None = 0, Outline = 1, Shadow = 2, OutlineAndShadow = 3 };

// A string drawn with a dynamic font as a mesh of its own: one quad per visible character,
// plus outline and shadow copies. Setters only mark the label dirty; the mesh is rebuilt at
// most once a frame, in the late update.
class TextLabel : public engine::MonoBehaviour {
  public:
    enum DirtyFlags : int { MeshDirty = 1, MaterialDirty = 2 };

    // The lines of one layout, with their widths in mesh units.
    class LineLayout {
      public:
        void AddLine(std::u32string line, float width);
        int CharCount() const noexcept;
        float Width() const noexcept;

        std::vector<std::u32string> lines;
        std::vector<float> widths;
    };

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    const std::shared_ptr<engine::Font>& Font() const noexcept { return font; }
    void SetFont(std::shared_ptr<engine::Font> value);
    const std::string& Text() const noexcept { return text; }
    void SetText(const std::string& value);
    int FontSize() const noexcept { return fontSize; }
    void SetFontSize(int value);
    int HorizontalAlignment() const noexcept { return horizontalAlignment; }
    void SetHorizontalAlignment(int value);
    int VerticalAlignment() const noexcept { return verticalAlignment; }
    void SetVerticalAlignment(int value);
    int LetterSpacing() const noexcept { return letterSpacing; }
    void SetLetterSpacing(int value);
    int LineSpacing() const noexcept { return lineSpacing; }
    void SetLineSpacing(int value);
    // Negative widths and heights are stored as 0 (no limit).
    int MaxWidth() const noexcept { return maxWidth; }
    void SetMaxWidth(int value);
    int MaxHeight() const noexcept { return maxHeight; }
    void SetMaxHeight(int value);
    bool NoBreakAfterDigit() const noexcept { return noBreakAfterDigit; }
    void SetNoBreakAfterDigit(bool value);
    int Effect() const noexcept { return effect; }
    void SetEffect(int value);
    // Effect settings mark the mesh only while the effect draws them.
    float OutlineWidth() const noexcept { return outlineWidth; }
    void SetOutlineWidth(float value);
    engine::Color OutlineColor() const noexcept { return outlineColor; }
    void SetOutlineColor(engine::Color value);
    engine::Vector2 ShadowOffset() const noexcept { return shadowOffset; }
    void SetShadowOffset(engine::Vector2 value);
    engine::Color ShadowColor() const noexcept { return shadowColor; }
    void SetShadowColor(engine::Color value);
    // Red, green and blue go into the vertices; alpha alone only refreshes the material.
    engine::Color Color() const noexcept { return color; }
    void SetColor(engine::Color value);
    engine::Color OpaqueColor() const noexcept { return {color.r, color.g, color.b, 1.0f}; }
    int SortingOrder() const noexcept { return sortingOrder; }
    void SetSortingOrder(int value);

    bool IsDirty() const noexcept { return dirty != 0; }
    int Dirty() const noexcept { return dirty; }
    // The laid-out size; computed from a layout when no build has stored one yet.
    engine::Vector2 Size();
    engine::MeshRenderer* MeshRenderer();
    const std::shared_ptr<engine::Mesh>& LabelMesh() const noexcept { return mesh; }

    // Bring material and mesh up to date; requestCharacters keeps the text in the font texture.
    void UpdateLabel(bool requestCharacters);
    std::optional<LineLayout> BreakLines();
    void BuildMesh();

    engine::Event<TextLabel&> MeshRebuilt;

  private:
    int LineStep() const;
    float ScaledAscent() const;
    bool UsableSize() const;
    // A layout change also drops the stored size, so Size is right before the next build.
    void Mark(int flags) {
        dirty |= flags;
        charactersRequested = false;
        if ((flags & MeshDirty) != 0) cachedSize = {0, 0};
    }
    bool HasOutline() const {
        return effect == static_cast<int>(LabelEffect::Outline) ||
               effect == static_cast<int>(LabelEffect::OutlineAndShadow);
    }
    bool HasShadow() const {
        return effect == static_cast<int>(LabelEffect::Shadow) ||
               effect == static_cast<int>(LabelEffect::OutlineAndShadow);
    }
    void UpdateMaterial();
    void EmitGlyph(int slot, engine::Vector3 position, float xOffset,
                   const engine::CharacterInfo& glyph, engine::Color32 colour);

    // Whether the text's characters were requested since the text, size or font last changed
    // and the font's texture was last rebuilt: only then can a frame skip the request.
    bool charactersRequested = false;
    engine::EventToken rebuiltToken{};
    int dirty = MeshDirty | MaterialDirty;
    std::shared_ptr<engine::Font> font;
    std::string text;
    int fontSize = 24;
    int horizontalAlignment = 0;
    int verticalAlignment = 0;
    int letterSpacing = 0;
    int lineSpacing = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    bool noBreakAfterDigit = true;
    int effect = 0;
    float outlineWidth = 0.0f;
    engine::Color outlineColor{1, 0, 0, 1};
    engine::Vector2 shadowOffset{3, -3};
    engine::Color shadowColor{0, 0, 0, 0.3f};
    engine::Color color{0, 0, 0, 1};
    int sortingOrder = 0;
    engine::Vector2 cachedSize{0, 0};
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vertex> vertices;  // filled by a build, handed to the mesh
    std::vector<std::uint32_t> triangles;
    engine::Vector2 texel{0, 0};
};

}  // namespace orvo
