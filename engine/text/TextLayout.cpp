/*
 * Turns a UTF-8 string into textured quads in two passes. The first moves a pen along the text,
 * recording visible characters in placed_ and the width of each line in lineWidths_. The second
 * needs those finished widths to align the lines, and writes four vertices and six indices per
 * character. Both buffers are members cleared by each call, so two calls must not run at once on
 * one TextLayout.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Font.h"
#include "engine/util/Utf8.h"

namespace engine {

void TextMeshData::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    indices.clear();
}

Vector2 TextLayout::Build(Font& font, std::string_view text, const TextLayoutSettings& settings,
                          TextMeshData& mesh) {
    mesh.Clear();
    placed_.clear();
    lineWidths_.clear();
    if (text.empty()) return {0.0f, 0.0f};
    const int size = settings.size == 0 ? font.fontSize() : settings.size;
    font.RequestCharactersInTexture(text, size, settings.style);

    // Place every character on its line, measuring the lines for the alignment.
    float pen = 0.0f;
    char32_t previous = 0;
    int line = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t character = Utf8::Decode(text, pos);
        if (character == U'\n') {
            lineWidths_.push_back(pen);
            pen = 0.0f;
            // Kerning must not pair characters across a line break.
            previous = 0;
            ++line;
            continue;
        }
        Placed placed{{}, 0.0f, line};
        // A character the font lacks leaves previous alone, so the characters on either side of it
        // are kerned as a pair.
        if (!font.GetCharacterInfo(character, placed.info, size, settings.style)) continue;
        if (settings.kerning && previous != 0)
            pen += static_cast<float>(font.GetKerning(previous, character, size));
        placed.x = pen;
        pen += static_cast<float>(placed.info.advance) + settings.letterSpacing;
        previous = character;
        // A character without texels, such as a space, still moves the pen but needs no quad.
        if (placed.info.glyphWidth > 0 && placed.info.glyphHeight > 0) placed_.push_back(placed);
    }
    // The last line has no line feed to close it. This push also keeps lineWidths_ from being
    // empty at max_element below.
    lineWidths_.push_back(pen);

    const float scale = static_cast<float>(size) / static_cast<float>(font.fontSize());
    // Rounding keeps the font's part of the step whole: a line height of 19 at half size gives 10,
    // not 9.5.
    const float step =
        std::round(static_cast<float>(font.lineHeight()) * scale) + settings.lineSpacing;
    const std::size_t quads = placed_.size();
    mesh.vertices.reserve(quads * 4);
    mesh.uv.reserve(quads * 4);
    mesh.colors.reserve(quads * 4);
    mesh.indices.reserve(quads * 6);
    for (const Placed& p : placed_) {
        const float width = lineWidths_[static_cast<std::size_t>(p.line)];
        const float offset = settings.alignment == TextAlignment::Center  ? -width * 0.5f
                             : settings.alignment == TextAlignment::Right ? -width
                                                                          : 0.0f;
        const float x = p.x + offset;
        const float y = -step * static_cast<float>(p.line);
        const CharacterInfo& info = p.info;
        // Taken before the insert, so it is the index of this quad's top left corner.
        const auto v = static_cast<std::uint32_t>(mesh.vertices.size());
        const float left = x + static_cast<float>(info.minX);
        const float right = x + static_cast<float>(info.maxX);
        const float top = y + static_cast<float>(info.maxY);
        const float bottom = y + static_cast<float>(info.minY);
        mesh.vertices.insert(mesh.vertices.end(),
                             {Vector3(left, top, 0.0f), Vector3(right, top, 0.0f),
                              Vector3(right, bottom, 0.0f), Vector3(left, bottom, 0.0f)});
        mesh.uv.insert(mesh.uv.end(),
                       {info.uvTopLeft, info.uvTopRight, info.uvBottomRight, info.uvBottomLeft});
        mesh.colors.insert(mesh.colors.end(), 4, settings.color);
        mesh.indices.insert(mesh.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    const float widest = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    const float ascent = static_cast<float>(font.ascent()) * scale;
    return {widest, ascent + step * static_cast<float>(lineWidths_.size() - 1)};
}

}  // namespace engine
