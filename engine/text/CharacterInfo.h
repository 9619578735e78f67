#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Styles a font renders; a face without its own bold or italic gets them made from the
// regular outlines.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Where one character of a font at one size and style lies: pixel metrics from the pen on the
// baseline (y up) and the corners of its glyph in the font's atlas. In the atlas v grows from
// the top of a glyph to its bottom, so uvTopLeft.y < uvBottomLeft.y.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;  // pen movement to the next character
    int glyphWidth = 0;
    int glyphHeight = 0;
    int bearing = 0;  // from the pen to the glyph's left edge
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    Vector2 uvBottomLeft;
    Vector2 uvBottomRight;
    Vector2 uvTopLeft;
    Vector2 uvTopRight;
};

}  // namespace engine
