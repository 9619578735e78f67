#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Event.h"

namespace engine {

class Font;
class Mesh;

// Where text sits in its rectangle (numbered as saved scenes number them).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// UI text: lines of a font at a size in canvas units, placed by the alignment in the rectangle,
// drawn in character order. The mesh is made again when the text, font, size, colour,
// alignment or rectangle change, or when the font's atlas is rebuilt.
class Text : public Graphic {
  public:
    Text();
    ~Text() override;

    const std::string& text() const noexcept { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& font() const noexcept { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const noexcept { return fontSize_; }
    // Sizes outside 1..512 raise ArgumentOutOfRangeException.
    void SetFontSize(int size);
    TextAnchor alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    float lineSpacing() const noexcept { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    void SetColor(Color colour) override;

    // Return the width of the widest line in canvas units.
    float preferredWidth();
    // Return the mesh, made now if it is stale.
    const Mesh& mesh();
    // Make the mesh again now.
    void Rebuild();

    void Collect(DrawQueue& queue, const Camera& camera) override;
    void PrepareForRender() override { mesh(); }

  protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override;

  private:
    void MarkDirty() { dirty_ = true; }

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    std::shared_ptr<Mesh> mesh_;
    TextLayout layout_;
    TextMeshData quads_;  // the layout's output, kept so rebuilding reuses its storage
    float width_ = 0.0f;
    Rect builtFor_{};
    bool dirty_ = true;
    EventToken rebuilt_;
};

}  // namespace engine
