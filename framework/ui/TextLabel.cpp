/*
 * Turns a string into a mesh of textured quads cut from a font texture, with wrapping, alignment,
 * outline and shadow. A changed text or style value marks the mesh or the material dirty;
 * LateUpdate then has UpdateLabel redo the marked parts, breaking lines in BreakLines and writing
 * quads in BuildMesh. Labels share state: the current requester, the opaque materials and the
 * font's rebuild event. A request for characters can move glyphs within the texture, so a layout
 * requests its characters first, and a label whose font texture changed meanwhile is built again.
 */
#include "framework/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/util/Debug.h"
#include "engine/util/Utf8.h"

namespace orvo {
namespace {

// The first code point of every run of ten decimal digits (Unicode category Nd, version 14).
constexpr char32_t kDigitRuns[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,
    0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2,
    0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
};

bool IsDecimalDigit(char32_t c) {
    // upper_bound finds the first run starting after c, so the entry before it is the only run
    // that can hold c; the table must stay in ascending order. For '7' (0x37) that entry is 0x30
    // and the distance of 7 passes; ':' (0x3A) is 10 away and fails.
    const auto* after = std::upper_bound(std::begin(kDigitRuns), std::end(kDigitRuns), c);
    return after != std::begin(kDigitRuns) && c - *(after - 1) <= 9;
}

// The outline copies' offsets in units of the outline width, in drawing order.
constexpr float kOutlineOffsets[8][2] = {{1, 0}, {0, 1},  {-1, 0}, {0, -1},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool SameColor(engine::Color a, engine::Color b) {
    return a == b;
}

// The materials fully opaque labels share, one per font texture. Held weakly: a material lives
// while a renderer draws with it, so no font texture or shader outlives the runtime that made it
// through this list.
std::vector<std::weak_ptr<engine::Material>>& SharedMaterials() {
    static std::vector<std::weak_ptr<engine::Material>> materials;
    return materials;
}

int AlphaId() {
    static const int id = engine::Shader::PropertyToID(TextLabel::kAlphaProperty);
    return id;
}

bool IsShared(const std::shared_ptr<engine::Material>& material) {
    if (!material) return false;
    // Membership, not the name: a font with an empty name must not make its shared material
    // look private (its alpha would then be written into every label of the font).
    for (const std::weak_ptr<engine::Material>& entry : SharedMaterials())
        if (entry.lock() == material) return true;
    return false;
}

// The whole units of a rect side as a wrap limit; what is not a finite positive length is 0.
int WholeUnits(float length) {
    if (!(length > 0.0f)) return 0;
    if (length >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(length);
}

}  // namespace

void TextLabel::LineLayout::AddLine(std::u32string line, float width) {
    lines.push_back(std::move(line));
    widths.push_back(width);
}

int TextLabel::LineLayout::CharCount() const noexcept {
    std::size_t count = 0;
    for (const std::u32string& line : lines)
        count += line.size();
    return static_cast<int>(count);
}

float TextLabel::LineLayout::Width() const noexcept {
    float widest = 0.0f;
    for (float width : widths)
        widest = std::max(widest, width);
    return widest;
}

void TextLabel::Awake() {
    if (GetComponent<engine::MeshFilter>() == nullptr)
        gameObject().AddComponent<engine::MeshFilter>();
    // Our renderer has no shadow, probe or motion-vector settings to turn off; the sorting
    // order is all there is to set up.
    MeshRenderer()->SetSortingOrder(sortingOrder);
    // The callback holds a bare this, so OnDestroy has to remove it through this token before the
    // label goes away.
    rebuiltToken = engine::Font::textureRebuilt().Add(
        [this](engine::Font& rebuilt) { OnFontTextureRebuilt(rebuilt); });
}

void TextLabel::OnFontTextureRebuilt(engine::Font& rebuilt) {
    if (&rebuilt != font.get()) return;
    // Its own request rebuilt the texture: the layout that follows reads the new UVs.
    if (Requester() == this) {
        Mark(MeshDirty);
        return;
    }
    // Another label's request took its glyphs out while it was laying out: again next frame.
    if (busy > 0) {
        stale = true;
        return;
    }
    // Marked before the depth test: a label that returns there is still dirty and gets its turn in
    // LateUpdate.
    Mark(MeshDirty);
    // A notification raised inside such a rebuild waits for the next frame, so labels whose
    // glyphs do not fit the texture together take turns instead of recursing, one level per
    // label.
    static int rebuilding = 0;
    if (rebuilding > 0) return;
    ++rebuilding;
    try {
        UpdateLabel(false);
    } catch (...) {
        --rebuilding;
        throw;
    }
    --rebuilding;
}

void TextLabel::LateUpdate() {
    UpdateLabel(true);
}

void TextLabel::OnDestroy() {
    engine::Font::textureRebuilt().Remove(rebuiltToken);
    if (engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        filter != nullptr && filter->mesh() == mesh) {
        filter->SetMesh(nullptr);
    }
    mesh.reset();
    // Shared materials stay for the other labels of the font.
    if (engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>())
        DestroyMaterial(renderer->sharedMaterial());
}

void TextLabel::OnRectTransformDimensionsChange() {
    engine::MonoBehaviour::OnRectTransformDimensionsChange();
    if (sizeMode == static_cast<int>(LabelSizeMode::FitInRect)) {
        if (engine::RectTransform* rect = RectTransform()) {
            // Fractions are dropped: 120.9 units give a limit of 120. A side shorter than one unit
            // gives 0, which BreakLines reads as no limit.
            SetMaxWidth(WholeUnits(rect->rect().width));
            SetMaxHeight(WholeUnits(rect->rect().height));
        }
    } else if (sizeMode == static_cast<int>(LabelSizeMode::ResizeRect)) {
        if (engine::RectTransform* rect = RectTransform()) rect->SetSizeDelta(Size());
    }
}

engine::RectTransform* TextLabel::RectTransform() {
    return dynamic_cast<engine::RectTransform*>(&transform());
}

engine::MeshRenderer* TextLabel::MeshRenderer() {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = gameObject().AddComponent<engine::MeshRenderer>();
    return renderer;
}

void TextLabel::SetFont(std::shared_ptr<engine::Font> value) {
    if (value == font) return;
    font = std::move(value);
    Mark(MeshDirty | MaterialDirty);
}

void TextLabel::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    Mark(MeshDirty);
}

namespace {
template <class T>
bool Store(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void TextLabel::SetFontSize(int value) {
    if (Store(fontSize, value)) Mark(MeshDirty);
}
void TextLabel::SetHorizontalAlignment(int value) {
    if (Store(horizontalAlignment, value)) Mark(MeshDirty);
}
void TextLabel::SetVerticalAlignment(int value) {
    if (Store(verticalAlignment, value)) Mark(MeshDirty);
}
void TextLabel::SetLetterSpacing(int value) {
    if (Store(letterSpacing, value)) Mark(MeshDirty);
}
void TextLabel::SetLineSpacing(int value) {
    if (Store(lineSpacing, value)) Mark(MeshDirty);
}
void TextLabel::SetMaxWidth(int value) {
    if (Store(maxWidth, std::max(0, value))) Mark(MeshDirty);
}
void TextLabel::SetMaxHeight(int value) {
    if (Store(maxHeight, std::max(0, value))) Mark(MeshDirty);
}
void TextLabel::SetNoBreakAfterDigit(bool value) {
    if (Store(noBreakAfterDigit, value)) Mark(MeshDirty);
}
void TextLabel::SetEffect(int value) {
    if (Store(effect, value)) Mark(MeshDirty);
}
void TextLabel::SetOutlineWidth(float value) {
    // Store comes first so the width is kept even while no outline is drawn; SetEffect marks the
    // mesh when the outline is turned on later.
    if (Store(outlineWidth, value) && HasOutline()) Mark(MeshDirty);
}
void TextLabel::SetOutlineColor(engine::Color value) {
    if (SameColor(outlineColor, value)) return;
    outlineColor = value;
    if (HasOutline()) Mark(MeshDirty);
}
void TextLabel::SetShadowOffset(engine::Vector2 value) {
    if (shadowOffset == value) return;
    shadowOffset = value;
    if (HasShadow()) Mark(MeshDirty);
}
void TextLabel::SetShadowColor(engine::Color value) {
    if (SameColor(shadowColor, value)) return;
    shadowColor = value;
    if (HasShadow()) Mark(MeshDirty);
}

void TextLabel::SetColor(engine::Color value) {
    // Alpha lives in the material and the other channels in the vertices, so a fade only writes a
    // material value and needs no new layout.
    if (value.a != color.a) Mark(MaterialDirty);
    if (value.r != color.r || value.g != color.g || value.b != color.b) Mark(MeshDirty);
    color = value;
}

void TextLabel::SetSizeMode(int value) {
    if (value == sizeMode) return;
    if (value != static_cast<int>(LabelSizeMode::None) && RectTransform() == nullptr) {
        engine::Debug::LogError("TextLabel '" + name() + "': size mode " + std::to_string(value) +
                                " needs a RectTransform; the mode stays " +
                                std::to_string(sizeMode));
        return;
    }
    sizeMode = value;
    if (value == static_cast<int>(LabelSizeMode::FitInRect)) {
        Mark(MeshDirty);
        OnRectTransformDimensionsChange();
        return;
    }
    // Limits taken from the rectangle in FitInRect must not go on wrapping the text in another
    // mode. Limits set by hand are cleared by the change as well.
    SetMaxWidth(0);
    SetMaxHeight(0);
    // The engine has no layout system to tell about the new size.
    if (value == static_cast<int>(LabelSizeMode::ResizeRect)) OnRectTransformDimensionsChange();
}

void TextLabel::SetSortingOrder(int value) {
    sortingOrder = value;
    if (engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>())
        renderer->SetSortingOrder(value);
}

// The label whose font request is running, or null; OnFontTextureRebuilt uses it to tell its own
// rebuild from one caused by another label. All labels share it without a lock, so requests have
// to stay on one thread.
const TextLabel*& TextLabel::Requester() {
    static const TextLabel* requester = nullptr;
    return requester;
}

// A count rather than a flag, because BreakLines opens a second scope inside UpdateLabel's; only
// the outermost one acts on stale.
TextLabel::BusyScope::BusyScope(TextLabel& label) : label(label) {
    ++label.busy;
}

TextLabel::BusyScope::~BusyScope() {
    if (--label.busy > 0 || !label.stale) return;
    label.stale = false;
    label.Mark(MeshDirty);
}

void TextLabel::RequestCharacters() {
    // Requests nest: when label A's request rebuilds the texture, label B of the same font may lay
    // itself out inside the notification and make its own request. Requester is B for that time
    // and A again afterwards. If B's request rebuilds the texture once more, A sees a foreign
    // requester while busy and sets stale.
    const TextLabel* outer = Requester();
    Requester() = this;
    try {
        font->RequestCharactersInTexture(text, fontSize);
    } catch (...) {
        Requester() = outer;
        throw;
    }
    Requester() = outer;
    charactersRequested = true;
}

void TextLabel::UpdateLabel(bool requestCharacters) {
    if (!font) return;
    const BusyScope scope(*this);
    if (requestCharacters && !charactersRequested && UsableSize()) RequestCharacters();
    if ((dirty & MaterialDirty) != 0) UpdateMaterial();
    if ((dirty & MeshDirty) != 0) {
        BuildMesh();
        if (sizeMode == static_cast<int>(LabelSizeMode::ResizeRect)) {
            if (engine::RectTransform* rect = RectTransform()) rect->SetSizeDelta(Size());
        }
    }
    // Cleared last, so a throw above leaves the bits set for the next frame. It also runs before
    // scope is destroyed, so the MeshDirty that a stale label marks in the destructor survives.
    dirty = 0;
}

std::shared_ptr<engine::Texture> TextLabel::FontTexture() {
    if (const std::shared_ptr<engine::Material>& source = font->material())
        return source->mainTexture();
    return font->texture();
}

std::shared_ptr<engine::Material> TextLabel::CreateMaterial(std::string materialName) {
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find(kShaderName);
    if (!shader) return nullptr;
    std::shared_ptr<engine::Material> material;
    if (const std::shared_ptr<engine::Material>& source = font->material()) {
        material = std::make_shared<engine::Material>(*source);
        material->SetShader(std::move(shader));
    } else {
        material = std::make_shared<engine::Material>(std::move(shader));
        material->SetMainTexture(font->texture());
    }
    material->SetName(std::move(materialName));
    // Unset values read 0 on the device: a material that never faded draws at full alpha.
    material->SetFloat(AlphaId(), 1.0f);
    return material;
}

// Matches by texture and drops the expired entries it passes; erase returns the next entry, so the
// iterator is advanced by hand only for live ones.
std::shared_ptr<engine::Material> TextLabel::SharedMaterialFor(const engine::Texture* texture) {
    std::vector<std::weak_ptr<engine::Material>>& shared = SharedMaterials();
    for (auto entry = shared.begin(); entry != shared.end();) {
        std::shared_ptr<engine::Material> material = entry->lock();
        if (!material) {
            entry = shared.erase(entry);
            continue;
        }
        if (material->mainTexture().get() == texture) return material;
        ++entry;
    }
    std::shared_ptr<engine::Material> material = CreateMaterial(font->name());
    if (material) shared.push_back(material);
    return material;
}

void TextLabel::DestroyMaterial(const std::shared_ptr<engine::Material>& material) {
    // Shared materials are ignored, so callers may pass whatever the renderer holds. A private one
    // is only taken off the renderer; reference counting frees it with its last owner.
    if (!material || IsShared(material)) return;
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer != nullptr && renderer->sharedMaterial() == material)
        renderer->SetSharedMaterial(nullptr);
}

void TextLabel::UpdateMaterial() {
    if (!font) return;
    engine::MeshRenderer* renderer = MeshRenderer();
    std::shared_ptr<engine::Material> current = renderer->sharedMaterial();
    const std::shared_ptr<engine::Texture> texture = FontTexture();
    // After a font change the renderer still holds the old font's material: drop it, so the
    // refresh below takes one of the new font.
    if (current && current->mainTexture() != texture) {
        DestroyMaterial(current);
        renderer->SetSharedMaterial(nullptr);
        current.reset();
    }
    // Going from alpha 1 to 0.5 replaces the shared material with a private copy, 0.5 to 0.25 only
    // rewrites the value in that copy, and going back to 1 drops the copy and takes the shared one
    // again.
    const float alpha = color.a;
    if (alpha == 1.0f) {
        if (IsShared(current)) return;
        DestroyMaterial(current);
        renderer->SetSharedMaterial(SharedMaterialFor(texture.get()));
        return;
    }
    // Any other alpha, above 1 too, goes to a private copy: written into the shared material it
    // would change every opaque label of the font.
    if (!current || IsShared(current)) {
        current = CreateMaterial(std::string());
        renderer->SetSharedMaterial(current);
    }
    if (current) current->SetFloat(AlphaId(), alpha);
}

bool TextLabel::UsableSize() const {
    return fontSize >= 1 && fontSize <= engine::Font::kMaxFontSize;
}

int TextLabel::LineStep() const {
    const int metricSize = font->fontSize();
    if (metricSize <= 0) return lineSpacing;
    return lineSpacing + (font->lineHeight() / metricSize) * fontSize;
}

float TextLabel::ScaledAscent() const {
    const int metricSize = font->fontSize();
    if (metricSize <= 0) return 0.0f;
    return static_cast<float>(font->ascent()) / static_cast<float>(metricSize) *
           static_cast<float>(fontSize);
}

// Wraps greedily. buffer holds the words accepted for the current line, start is where the pending
// word begins, width measures both, and breakWidth is the width up to the last accepted word.
// atLineStart means no word has been accepted yet. Each returned layout has at least one line, so
// callers can rely on n - 1 not being negative; a missing font, empty text or unusable size gives
// nullopt.
std::optional<TextLabel::LineLayout> TextLabel::BreakLines() {
    if (!font || text.empty()) return std::nullopt;
    if (!UsableSize()) return std::nullopt;
    const BusyScope scope(*this);
    RequestCharacters();
    const std::u32string chars = engine::Utf8::ToCodePoints(text);
    const int step = LineStep();
    // A limit of L lines lets the layout hold L + 1 before it stops.
    const int limit = maxHeight < 1 ? -1 : (step > 0 ? maxHeight / step : 0);

    LineLayout layout;
    std::u32string buffer;
    std::size_t start = 0;
    bool atLineStart = true;
    float width = 0.0f;
    float breakWidth = 0.0f;
    // With maxHeight 50 and a step of 20, limit is 2: adding the third line ends the layout and
    // the remaining text is dropped.
    const auto full = [&] { return limit >= 0 && static_cast<int>(layout.lines.size()) > limit; };
    const auto appendPending = [&](std::size_t end) {
        if (end > start) buffer.append(chars, start, end - start);
    };
    engine::CharacterInfo glyph;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U'\n') {
            if (!atLineStart) buffer.push_back(U' ');
            appendPending(i);
            layout.AddLine(std::move(buffer), width);
            if (full()) return layout;
            buffer.clear();
            start = i + 1;
            breakWidth = 0.0f;
            atLineStart = true;
            width = 0.0f;
            continue;
        }
        font->GetCharacterInfo(c, glyph, fontSize);
        const float advance = static_cast<float>(glyph.advance + letterSpacing);
        // The test i > start leaves the second of two spaces in the pending word, so both are
        // kept, and it makes chars[i - 1] valid. With noBreakAfterDigit, "10 km" stays one word.
        if (c == U' ' && i > start && !(noBreakAfterDigit && IsDecimalDigit(chars[i - 1]))) {
            if (!atLineStart) buffer.push_back(U' ');
            appendPending(i);
            atLineStart = false;
            start = i + 1;
            // Taken before the space is added to width, so a line broken here does not count the
            // space.
            breakWidth = width;
        }
        width += advance;
        if (maxWidth > 0 && std::lround(width) > maxWidth) {
            // A word wider than a whole line is cut before c. With advances of 10 and maxWidth 35,
            // "abcd" reaches 40 at d: "abc" is stored with width 30 and d opens the next line with
            // width 10.
            if (atLineStart) {
                layout.AddLine(chars.substr(start, i - start), width - advance);
                if (full()) return layout;
                if (c == U' ') {
                    start = i + 1;
                    width = 0.0f;
                } else {
                    start = i;
                    width = advance;
                }
            } else {
                // The pending word moves down whole. With the same numbers "ab cd" reaches 40 at
                // c: "ab" is stored with breakWidth 20 and the scan returns to c with width 0. A
                // word has been accepted only after a space, so start is at least 1 and start - 1
                // cannot wrap around. On the new line atLineStart is true, so a word still too
                // long is cut by the branch above instead of being rewound forever.
                layout.AddLine(std::move(buffer), breakWidth);
                if (full()) return layout;
                buffer.clear();
                width = 0.0f;
                i = start - 1;  // measure the pending word again on the new line
            }
            atLineStart = true;
        }
    }
    if (chars.size() > start) {
        if (!atLineStart) buffer.push_back(U' ');
        appendPending(chars.size());
    }
    // Runs even when buffer is empty, so a text ending in a line break gets a last, empty line.
    layout.AddLine(std::move(buffer), width);
    return layout;
}

void TextLabel::BuildMesh() {
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>("TextLabel");
        mesh->MarkDynamic();
        if (GetComponent<engine::MeshFilter>() == nullptr)
            gameObject().AddComponent<engine::MeshFilter>();
        GetComponent<engine::MeshFilter>()->SetMesh(mesh);
    }
    UpdateMaterial();
    vertices.clear();
    triangles.clear();
    cachedSize = {0, 0};
    if (font && !UsableSize()) {
        engine::Debug::LogError("TextLabel '" + name() + "': font size " +
                                std::to_string(fontSize) + " is outside 1.." +
                                std::to_string(engine::Font::kMaxFontSize) +
                                "; the label is drawn empty");
    }
    if (std::optional<LineLayout> layout = BreakLines()) {
        const int n = static_cast<int>(layout->lines.size());
        const int count = layout->CharCount();
        const bool outline = HasOutline();
        const bool shadow = HasShadow();
        // Each copy is a block of count slots, in the order shadow, eight outlines, glyph. For
        // "ab" with both effects, 10 copies of 2 make 20 slots, 80 vertices and 120 indices; b's
        // shadow takes slot 1, its first outline slot 3 and its main quad slot 19.
        const int copies = 1 + (outline ? 8 : 0) + (shadow ? 1 : 0);
        const std::size_t slots = static_cast<std::size_t>(copies) * count;
        // count includes spaces, which emit no quad, so slots stay unused at the end of each
        // block; their zeroed triangles have no area and draw nothing.
        vertices.assign(slots * 4, engine::Vertex{0, 0, 0, 0, 0, engine::Color32{0, 0, 0, 0}});
        triangles.assign(slots * 6, 0);
        const std::shared_ptr<engine::Texture2D>& texture = font->texture();
        texel = {texture && texture->width() > 0 ? 0.5f / texture->width() : 0.0f,
                 texture && texture->height() > 0 ? 0.5f / texture->height() : 0.0f};

        const float step = static_cast<float>(LineStep());
        const float ascent = ScaledAscent();
        float y = 0.0f;
        // y is the first baseline. With n = 3, step 20 and ascent 16, case 0 gives 12, so the
        // block reaches from 28 above the origin to a last baseline 28 below it; case 1 gives 40,
        // which puts the last baseline on the origin; case 2 gives -16, which puts the top there.
        // Other values leave the first baseline on the origin.
        switch (verticalAlignment) {
            case 0:
                y = step * (n - 1) * 0.5f - ascent * 0.5f;
                break;
            case 1:
                y = step * (n - 1);
                break;
            case 2:
                y = -ascent;
                break;
            default:
                break;
        }
        // Alpha is fixed at 1 because UpdateMaterial hands color.a to the material; using it here
        // as well would count it twice.
        const engine::Color32 main = engine::Color(color.r, color.g, color.b, 1.0f);
        const engine::Color32 outlineC = outlineColor;
        const engine::Color32 shadowC = shadowColor;
        engine::Vector3 pen{0, y, 0};
        int q = 0;
        engine::CharacterInfo glyph;
        for (int j = 0; j < n; ++j) {
            float x0 = 0.0f;
            if (horizontalAlignment == 0) x0 = -layout->widths[j] * 0.5f;
            if (horizontalAlignment == 2) x0 = -layout->widths[j];
            for (char32_t c : layout->lines[j]) {
                // Read after BreakLines has made its request, so the coordinates fit the current
                // texture; no other request may come between that and the end of this loop.
                font->GetCharacterInfo(c, glyph, fontSize);
                if (c != U' ') {
                    int block = 0;
                    if (shadow) {
                        EmitGlyph(q, pen + engine::Vector3(shadowOffset.x, shadowOffset.y, 2), x0,
                                  glyph, shadowC);
                        block = 1;
                    }
                    if (outline) {
                        for (const auto& offset : kOutlineOffsets) {
                            EmitGlyph(block * count + q,
                                      pen + engine::Vector3(offset[0] * outlineWidth,
                                                            offset[1] * outlineWidth, 1),
                                      x0, glyph, outlineC);
                            ++block;
                        }
                    }
                    EmitGlyph((copies - 1) * count + q, pen, x0, glyph, main);
                    ++q;
                }
                pen.x += static_cast<float>(glyph.advance + letterSpacing);
            }
            pen = {0, pen.y - step, 0};
        }
        cachedSize = {layout->Width(), ascent + step * (n - 1)};
    }
    mesh->Clear();
    mesh->SetGeometry(std::move(vertices), std::move(triangles));
    vertices = {};
    triangles = {};
    // Raised for an empty label too, once the geometry and cachedSize are in place but before
    // UpdateLabel resizes the rectangle and clears dirty.
    MeshRebuilt.Invoke(*this);
}

// Writes four corners, clockwise from the top left, and two triangles into a slot that BuildMesh
// has already allocated. Slot 3 fills vertices 12 to 15 and indices 18 to 23 with 12, 13, 14, 12,
// 14, 15.
void TextLabel::EmitGlyph(int slot, engine::Vector3 p, float x0, const engine::CharacterInfo& g,
                          engine::Color32 colour) {
    const std::size_t v = static_cast<std::size_t>(slot) * 4;
    // The quad grows by half a unit on each side. With p.x 0, x0 -50, minX 2 and maxX 10 it runs
    // from -48.5 to -39.5, 9 units for a glyph of 8.
    const float left = p.x + static_cast<float>(g.minX) + x0 - 0.5f;
    const float right = p.x + static_cast<float>(g.maxX) + x0 + 0.5f;
    const float top = p.y + static_cast<float>(g.maxY) + 0.5f;
    const float bottom = p.y + static_cast<float>(g.minY) - 0.5f;
    const float u = texel.x;
    const float t = texel.y;
    engine::Vector2 uv0;
    engine::Vector2 uv2;
    if (g.uvTopLeft.x > g.uvBottomRight.x || g.uvTopLeft.y > g.uvBottomRight.y) {
        uv0 = g.uvTopLeft + engine::Vector2(u, t);
        uv2 = g.uvBottomRight - engine::Vector2(u, t);
    } else {
        // Here both coordinates grow from the top left corner to the bottom right one, and the
        // corners move half a texel outwards to match the half unit added to the quad.
        uv0 = g.uvTopLeft - engine::Vector2(u, t);
        uv2 = g.uvBottomRight + engine::Vector2(u, t);
    }
    const engine::Vector2 uv1 = g.uvTopRight + engine::Vector2(u, -t);
    const engine::Vector2 uv3 = g.uvBottomLeft + engine::Vector2(-u, t);
    vertices[v] = {left, top, p.z, uv0.x, uv0.y, colour};
    vertices[v + 1] = {right, top, p.z, uv1.x, uv1.y, colour};
    vertices[v + 2] = {right, bottom, p.z, uv2.x, uv2.y, colour};
    vertices[v + 3] = {left, bottom, p.z, uv3.x, uv3.y, colour};
    const std::size_t i = static_cast<std::size_t>(slot) * 6;
    const auto base = static_cast<std::uint32_t>(v);
    triangles[i] = base;
    triangles[i + 1] = base + 1;
    triangles[i + 2] = base + 2;
    triangles[i + 3] = base;
    triangles[i + 4] = base + 2;
    triangles[i + 5] = base + 3;
}

engine::Vector2 TextLabel::Size() {
    // A size of (0, 0) stands for not measured. BuildMesh fills the cache, which spares a second
    // layout when UpdateLabel asks right after it; for empty text BreakLines returns at once, so
    // asking again costs little.
    if (cachedSize.x == 0.0f && cachedSize.y == 0.0f) {
        if (std::optional<LineLayout> layout = BreakLines()) {
            const int n = static_cast<int>(layout->lines.size());
            cachedSize = {layout->Width(),
                          ScaledAscent() + static_cast<float>(LineStep()) * (n - 1)};
        }
    }
    return cachedSize;
}

engine::Transform& TextLabel::Placement() {
    return transform();
}
bool TextLabel::IsActive() {
    return gameObject().activeInHierarchy();
}
void TextLabel::SetActive(bool value) {
    gameObject().SetActive(value);
}

}  // namespace orvo
