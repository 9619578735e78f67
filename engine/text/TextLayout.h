#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/text/CharacterInfo.h"

namespace engine {

class Font;

// The vertex data of laid-out text, ready for a mesh: four vertices per visible character
// (top left, top right, bottom right, bottom left) and two triangles of 32-bit indices each.
struct TextMeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    void Clear();
    int quadCount() const noexcept { return static_cast<int>(vertices.size() / 4); }
};

enum class TextAlignment { Left, Center, Right };

struct TextLayoutSettings {
    int size = 0;  // pixels, which are mesh units; 0: the font's size
    FontStyle style = FontStyle::Normal;
    Color color = Color::white;
    TextAlignment alignment = TextAlignment::Left;  // of each line about x = 0
    float letterSpacing = 0.0f;                     // added to every advance
    float lineSpacing = 0.0f;                       // added to every line step
    bool kerning = true;
};

// Turns a string into positioned glyph quads with UVs in the font's atlas. Lines break at line
// feeds; the first baseline is at y = 0 and each next one a line step lower (the font's line
// height at the size, plus the spacing). Characters the font lacks take no room. The layout
// keeps its scratch buffers, so building the same text again allocates nothing.
class TextLayout {
  public:
    // Request the text's characters, lay it out and replace mesh's contents by its quads;
    // return the laid-out size: the widest line, and the ascent plus a step per further line.
    Vector2 Build(Font& font, std::string_view text, const TextLayoutSettings& settings,
                  TextMeshData& mesh);

  private:
    struct Placed {
        CharacterInfo info;
        float x;
        int line;
    };

    std::vector<Placed> placed_;
    std::vector<float> lineWidths_;
};

}  // namespace engine
