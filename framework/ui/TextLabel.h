#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Vertex.h"
#include "engine/text/CharacterInfo.h"
#include "engine/util/Event.h"
#include "framework/tween/PlacedTarget.h"

namespace engine {
class Font;
class Material;
class Mesh;
class MeshRenderer;
class RectTransform;
class Texture;
}  // namespace engine

namespace orvo {

// The label's settings are plain ints (stored as set); these name the values it draws.
enum class LabelHorizontalAlignment : int { Center = 0, Left = 1, Right = 2 };
enum class LabelVerticalAlignment : int { Middle = 0, Bottom = 1, Top = 2 };
enum class LabelEffect : int { None = 0, Outline = 1, Shadow = 2, OutlineAndShadow = 3 };
// FitInRect wraps at the rect's size; ResizeRect sizes the rect to the text.
enum class LabelSizeMode : int { None = 0, FitInRect = 1, ResizeRect = 2 };

// A string drawn with a dynamic font as a mesh of its own: one quad per visible character,
// plus outline and shadow copies. Setters only mark the label dirty; the mesh is rebuilt at
// most once a frame, in the late update.
//
// Fully opaque labels of one font texture share one material, so they batch; a label with any
// other alpha draws with a private copy whose alpha value it writes, so a fade never rebuilds
// the mesh and never shows on other labels. The label is an action target itself: tweens move,
// scale, turn, colour and fade it directly.
class TextLabel : public engine::MonoBehaviour, public PlacedTarget {
  public:
    enum DirtyFlags : int { MeshDirty = 1, MaterialDirty = 2 };
    // The shader every label material draws with, and its alpha scale.
    static constexpr std::string_view kShaderName = "UI/TextLabel";
    static constexpr std::string_view kAlphaProperty = "_Alpha";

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
    // FitInRect takes the new wrap size, ResizeRect puts the text's size back.
    void OnRectTransformDimensionsChange() override;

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
    void SetColor(engine::Color value) override;
    engine::Color OpaqueColor() const noexcept { return {color.r, color.g, color.b, 1.0f}; }
    // Modes other than None need a RectTransform: without one an error is logged and the mode
    // stays.
    int SizeMode() const noexcept { return sizeMode; }
    void SetSizeMode(int value);
    // Written to the renderer at once; no rebuild.
    int SortingOrder() const noexcept { return sortingOrder; }
    void SetSortingOrder(int value);

    bool IsDirty() const noexcept { return dirty != 0; }
    int Dirty() const noexcept { return dirty; }
    // The laid-out size; computed from a layout when no build has stored one yet.
    engine::Vector2 Size();
    engine::MeshRenderer* MeshRenderer();
    // The object's RectTransform, or null.
    engine::RectTransform* RectTransform();
    const std::shared_ptr<engine::Mesh>& LabelMesh() const noexcept { return mesh; }

    // Action target: the transform (through PlacedTarget), the label's colour, the object's
    // activity in the hierarchy.
    engine::Color GetColor() override { return color; }
    bool IsActive() override;
    void SetActive(bool value) override;

    // Bring material and mesh up to date; requestCharacters keeps the text in the font texture.
    void UpdateLabel(bool requestCharacters);
    std::optional<LineLayout> BreakLines();
    void BuildMesh();

    engine::Event<TextLabel&> MeshRebuilt;

  protected:
    engine::Transform& Placement() override;

  private:
    int LineStep() const;
    float ScaledAscent() const;
    bool UsableSize() const;
    // A layout change also drops the stored size, so Size is right before the next build, and
    // asks for the characters again. A material change alone (a fade) needs neither.
    void Mark(int flags) {
        dirty |= flags;
        if ((flags & MeshDirty) == 0) return;
        charactersRequested = false;
        cachedSize = {0, 0};
    }
    bool HasOutline() const {
        return effect == static_cast<int>(LabelEffect::Outline) ||
               effect == static_cast<int>(LabelEffect::OutlineAndShadow);
    }
    bool HasShadow() const {
        return effect == static_cast<int>(LabelEffect::Shadow) ||
               effect == static_cast<int>(LabelEffect::OutlineAndShadow);
    }
    struct BusyScope {
        explicit BusyScope(TextLabel& label);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        TextLabel& label;
    };
    // The label whose character request runs now.
    static const TextLabel*& Requester();
    void RequestCharacters();
    void OnFontTextureRebuilt(engine::Font& rebuilt);
    void UpdateMaterial();
    // The main texture of the font's material: what a label material of this font draws.
    std::shared_ptr<engine::Texture> FontTexture();
    // A copy of the font's material with the label shader; null (logged) without the shader.
    std::shared_ptr<engine::Material> CreateMaterial(std::string name);
    std::shared_ptr<engine::Material> SharedMaterialFor(const engine::Texture* texture);
    // Drop the renderer's material when it is this label's private one.
    void DestroyMaterial(const std::shared_ptr<engine::Material>& material);
    void EmitGlyph(int slot, engine::Vector3 position, float xOffset,
                   const engine::CharacterInfo& glyph, engine::Color32 colour);

    // Whether the text's characters were requested since the text, size or font last changed
    // and the font's texture was last rebuilt: only then can a frame skip the request.
    bool charactersRequested = false;
    // Inside an update or a layout; a texture rebuild by another label's request meanwhile makes
    // what it reads stale, which marks it for the next frame once it is done.
    int busy = 0;
    bool stale = false;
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
    int sizeMode = 0;
    int sortingOrder = 0;
    engine::Vector2 cachedSize{0, 0};
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vertex> vertices;  // filled by a build, handed to the mesh
    std::vector<std::uint32_t> triangles;
    engine::Vector2 texel{0, 0};
};

}  // namespace orvo
