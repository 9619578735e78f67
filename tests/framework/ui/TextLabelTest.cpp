/*
 * Checks TextLabel from line breaking to the built mesh. The fixture makes one label and takes the
 * expected widths, ascents and line steps from the label's own font, so the tests hold to its
 * metrics and not to fixed pixel numbers. Setters only mark the label dirty and a stepped frame
 * builds it, while BreakLines and Size answer at once; the tests therefore step a frame before
 * they read vertices. Further tests cover alignment, effects, texture rebuilds, the size modes
 * that tie the label to a RectTransform, and actions run on the label.
 */
#include "framework/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Font.h"
#include "engine/util/Debug.h"
#include "engine/util/Utf8.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/ColorToAction.h"
#include "framework/tween/MoveByAction.h"
#include "framework/tween/ScaleToAction.h"
#include "tests/framework/tween/ActionDriver.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Not the 16 the font is loaded with, so a metric left unscaled would show up as a wrong number.
constexpr int kSize = 24;

class TextLabelTest : public engine::EngineTest {
  protected:
    // Member initializers run before this body, so the font is loaded when the label takes it. The
    // label starts without a RectTransform; tests that need one add it.
    TextLabelTest() {
        label = engine::GameObject::Create("label")->AddComponent<TextLabel>();
        label->SetFont(font);
        label->SetFontSize(kSize);
    }

    // The advance sum of text at the label's size: the width a line of it gets.
    float Width(const std::string& text) {
        // Letter spacing is not part of this sum, so a test that sets one adds it for each
        // character.
        font->RequestCharactersInTexture(text, kSize);
        float width = 0;
        for (char32_t c : engine::Utf8::ToCodePoints(text))
            width += Glyph(c).advance;
        return width;
    }
    // The request comes first because GetCharacterInfo finds only glyphs that are in the texture
    // at the given size.
    engine::CharacterInfo Glyph(char32_t c) {
        engine::CharacterInfo info;
        font->RequestCharactersInTexture(engine::Utf8::FromCodePoints(std::u32string(1, c)), kSize);
        font->GetCharacterInfo(c, info, kSize);
        return info;
    }
    std::vector<std::string> Lines(const TextLabel::LineLayout& layout) {
        std::vector<std::string> lines;
        for (const std::u32string& line : layout.lines)
            lines.push_back(engine::Utf8::FromCodePoints(line));
        return lines;
    }
    // The step is a whole number, whereas Ascent keeps its fraction.
    int Step() const { return (font->lineHeight() / font->fontSize()) * kSize; }
    float Ascent() const { return static_cast<float>(font->ascent()) / font->fontSize() * kSize; }
    // Quads that draw something (the slots of spaces stay degenerate).
    static int UsedQuads(const engine::Mesh& mesh) {
        int used = 0;
        const auto triangles = mesh.triangles();
        // A quad has six indices. In a degenerate slot the second and third index of the first
        // triangle are equal, so this one pair tells whether the slot draws.
        for (std::size_t i = 0; i < triangles.size(); i += 6)
            if (triangles[i + 1] != triangles[i + 2]) ++used;
        return used;
    }
    // Steps a frame so that a dirty label gets built. The reference is good only as long as the
    // label keeps this mesh.
    const engine::Mesh& Built() {
        StepFrames(1);
        return *label->GetComponent<engine::MeshFilter>()->mesh();
    }

    std::shared_ptr<engine::Font> font = engine::Font::FromFile(kSans, "DejaVuSans", 16);
    TextLabel* label = nullptr;
};

TEST_F(TextLabelTest, LinesBreakAtSpacesFeedsAndOverflowingCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string widthOf;  // the text whose width, plus extra, is the wrap width ("": none)
        // Pixels added before the width is cut to an int: -1 puts the limit just below the text, 0
        // lets it fit exactly, and 1 leaves a little room, but not enough for the next character.
        float extra;
        bool noBreakAfterDigit;
        std::vector<std::string> lines;
    };
    // In "word 10 km" the m overflows. When a break after a digit is not allowed, the space behind
    // 10 does not count and the line breaks at the one before it: "word", "10 km". Without an
    // earlier space, as in "10 km", the text is cut at the overflowing character: "10 k", "m".
    // When the break is allowed, the last space is used: "word 10", "km".
    const std::vector<Case> cases = {
        {"word wrap", "Hello world", "Hello world", -1, true, {"Hello", "world"}},
        {"fits", "Hello world", "Hello world", 0, true, {"Hello world"}},
        {"empty line between feeds", "a\n\nb", "", 0, true, {"a", "", "b"}},
        {"trailing feed", "a\n", "", 0, true, {"a", ""}},
        {"carriage return is a character", "a\rb", "", 0, true, {"a\rb"}},
        {"number moves whole", "word 10 km", "word 10 k", 1, true, {"word", "10 km"}},
        {"number alone cut at overflow", "10 km", "10 k", 1, true, {"10 k", "m"}},
        {"number breaks when allowed", "word 10 km", "word 10 k", 1, false, {"word 10", "km"}},
        {"digits of any script hold",
         "word \u07C1\u07C0 km",
         "word \u07C1\u07C0 k",
         1,
         true,
         {"word", "\u07C1\u07C0 km"}},
        {"a digit-like letter does not",
         "word \u00B2 km",
         "word \u00B2 k",
         1,
         true,
         {"word \u00B2", "km"}},
        {"number alone breaks when allowed", "10 km", "10 k", 1, false, {"10", "km"}},
        {"long word cut", "abcdabcd", "abcd", 1, true, {"abcd", "abcd"}},
        {"runs of spaces kept", "a  b", "", 0, true, {"a  b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->SetText(c.text);
        // The rule covers decimal digits as Unicode classes them: the two N'Ko digits hold their
        // unit, while superscript two belongs to another number class and lets the line break.
        label->SetNoBreakAfterDigit(c.noBreakAfterDigit);
        // A max width of 0 turns wrapping off, so cases without widthOf break only at line feeds.
        label->SetMaxWidth(c.widthOf.empty() ? 0 : static_cast<int>(Width(c.widthOf) + c.extra));
        const auto layout = label->BreakLines();
        ASSERT_TRUE(layout);
        EXPECT_EQ(Lines(*layout), c.lines);
    }
}

TEST_F(TextLabelTest, LineWidthsLeaveOutTheWrappingSpaceButKeepFedSpaces) {
    label->SetText("Hello world");
    label->SetMaxWidth(static_cast<int>(Width("Hello world")) - 1);
    auto layout = label->BreakLines();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->widths, (std::vector<float>{Width("Hello"), Width("world")}));
    EXPECT_FLOAT_EQ(layout->Width(), std::max(Width("Hello"), Width("world")));

    label->SetMaxWidth(0);
    label->SetLetterSpacing(2);
    label->SetText("ab \nc");
    layout = label->BreakLines();
    ASSERT_TRUE(layout);
    // The spacing of 2 follows every character, the last one included: three characters in "ab "
    // add 6 and one in "c" adds 2. The space counts because a feed ended the line, not the
    // wrapping.
    EXPECT_EQ(layout->widths, (std::vector<float>{Width("ab ") + 6, Width("c") + 2}));
    // Three characters on the first line and one on the second; the feed is not counted.
    EXPECT_EQ(layout->CharCount(), 4);
}

TEST_F(TextLabelTest, MaxHeightKeepsOneLineMoreThanFits) {
    label->SetLineSpacing(30 - Step());  // a line step of 30
    label->SetText("a\nb\nc\nd\ne");
    // At a step of 30, two lines come to 60 and three to 90, so 65 has room for two. The third is
    // the extra line, and d and e are dropped.
    label->SetMaxHeight(65);
    auto layout = label->BreakLines();
    ASSERT_TRUE(layout);
    EXPECT_EQ(Lines(*layout), (std::vector<std::string>{"a", "b", "c"}));
    // A negative limit is stored as 0, which means no limit, so all five lines come back.
    label->SetMaxHeight(-3);
    EXPECT_EQ(label->MaxHeight(), 0);
    layout = label->BreakLines();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->lines.size(), 5u);
}

TEST_F(TextLabelTest, AlignmentsPlaceTheBaselineAndTheLine) {
    const engine::CharacterInfo h = Glyph(U'H');
    const float width = Width("H");
    label->SetText("H");
    struct Case {
        int horizontal;
        int vertical;
        float left;      // of the main quad
        float baseline;  // of the one line
    };
    // Horizontally, 0 centres the line on the origin, 1 starts it there and 2 ends it there.
    // Vertically, 0 centres the ascent, 1 puts the baseline on the origin and 2 hangs the line
    // below it by a full ascent.
    const std::vector<Case> cases = {
        {0, 0, -width / 2, -Ascent() / 2},
        {1, 1, 0, 0},
        {2, 2, -width, -Ascent()},
        {7, 9, 0, 0},  // unknown values: left, baseline at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.horizontal << "/" << c.vertical);
        label->SetHorizontalAlignment(c.horizontal);
        label->SetVerticalAlignment(c.vertical);
        const engine::Mesh& mesh = Built();
        ASSERT_EQ(mesh.vertexCount(), 4);
        const auto v = mesh.vertices();
        // The quad reaches half a unit past the glyph's box on every side, hence the 0.5 in all
        // four checks.
        EXPECT_FLOAT_EQ(v[0].x, c.left + h.minX - 0.5f);
        EXPECT_FLOAT_EQ(v[1].x, c.left + h.maxX + 0.5f);
        EXPECT_FLOAT_EQ(v[0].y, c.baseline + h.maxY + 0.5f);
        EXPECT_FLOAT_EQ(v[2].y, c.baseline + h.minY - 0.5f);
    }
    // Bottom puts the last line's baseline on 0, so two lines start one step up.
    label->SetText("H\nH");
    label->SetVerticalAlignment(1);
    const engine::Mesh& mesh = Built();
    ASSERT_EQ(mesh.vertexCount(), 8);
    // With four vertices to a quad, 3 is a bottom corner of the first line's H and 7 the same
    // corner of the second's.
    EXPECT_FLOAT_EQ(mesh.vertices()[3].y, Step() + h.minY - 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices()[7].y, h.minY - 0.5f);
}

TEST_F(TextLabelTest, EffectsAddBlocksOfCopiesBehindTheMainText) {
    label->SetText("ab c");
    label->SetHorizontalAlignment(1);
    label->SetVerticalAlignment(1);
    label->SetOutlineWidth(2);
    label->SetOutlineColor({0, 1, 0, 1});
    label->SetShadowOffset({4, -5});
    label->SetColor({1, 0, 0, 0.5f});
    const engine::CharacterInfo a = Glyph(U'a');
    const float mainLeft = a.minX - 0.5f;
    const float mainTop = a.maxY + 0.5f;
    struct Case {
        int effect;
        int blocks;
        int firstBlockDx, firstBlockDy, firstBlockZ;
        engine::Color32 firstColor;
    };
    // An outline is eight copies and a shadow is one, each placed before the main text: 8 + 1 = 9
    // blocks, 1 + 1 = 2, and 1 + 8 + 1 = 10 for both. The shadow comes first and has the greatest
    // z, so with effect 3 block 0 is the shadow and not an outline copy.
    const std::vector<Case> cases = {
        {0, 1, 0, 0, 0, {255, 0, 0, 255}},
        {1, 9, 2, 0, 1, {0, 255, 0, 255}},
        {2, 2, 4, -5, 2, engine::Color32(engine::Color(0, 0, 0, 0.3f))},
        {3, 10, 4, -5, 2, engine::Color32(engine::Color(0, 0, 0, 0.3f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        label->SetEffect(c.effect);
        const engine::Mesh& mesh = Built();
        const int n = 4;  // characters, the space included
        // The space has a slot in every block although it draws nothing: effect 3 gives 10 * 4 * 4
        // = 160 vertices, but only 10 * 3 = 30 quads that draw.
        ASSERT_EQ(mesh.vertexCount(), c.blocks * n * 4);
        EXPECT_EQ(mesh.triangles().size(), static_cast<std::size_t>(c.blocks * n * 6));
        EXPECT_EQ(UsedQuads(mesh), c.blocks * 3);
        const auto v = mesh.vertices();
        EXPECT_FLOAT_EQ(v[0].x, mainLeft + c.firstBlockDx);
        EXPECT_FLOAT_EQ(v[0].y, mainTop + c.firstBlockDy);
        EXPECT_FLOAT_EQ(v[0].z, c.firstBlockZ);
        EXPECT_EQ(v[0].color, c.firstColor);
        // The main copy is the last block, opaque whatever the label's alpha.
        const engine::Vertex& main = v[(c.blocks - 1) * n * 4];
        EXPECT_FLOAT_EQ(main.x, mainLeft);
        EXPECT_FLOAT_EQ(main.z, 0);
        EXPECT_EQ(main.color, engine::Color32(255, 0, 0, 255));
    }
    // Outline offsets follow in their order: +x, +y, -x, -y, then the diagonals.
    label->SetEffect(1);
    const auto v = Built().vertices();
    const float expected[8][2] = {{2, 0}, {0, 2},  {-2, 0}, {0, -2},
                                  {2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
    // A block is 4 characters of 4 vertices, so block b starts at vertex b * 16, the top left
    // corner of its a.
    for (int b = 0; b < 8; ++b) {
        EXPECT_FLOAT_EQ(v[b * 16].x, mainLeft + expected[b][0]) << b;
        EXPECT_FLOAT_EQ(v[b * 16].y, mainTop + expected[b][1]) << b;
    }
}

TEST_F(TextLabelTest, SizeFollowsTheTextAtOnce) {
    label->SetText("Hello");
    EXPECT_FLOAT_EQ(label->Size().x, Width("Hello"));
    // The height runs from the top of the first line to the last baseline: one ascent, plus a step
    // for each further line. Nothing is added below the baseline.
    EXPECT_FLOAT_EQ(label->Size().y, Ascent());
    label->SetText("Hello\nworld, again");
    EXPECT_FLOAT_EQ(label->Size().x, Width("world, again"));
    EXPECT_FLOAT_EQ(label->Size().y, Ascent() + Step());
    StepFrames(1);
    EXPECT_FLOAT_EQ(label->Size().x, Width("world, again"));
    label->SetText("");
    const engine::Mesh& mesh = Built();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(label->Size(), engine::Vector2(0, 0));
}

TEST_F(TextLabelTest, AFontSizeOfZeroBuildsAnEmptyMeshAndSaysSo) {
    label->SetText("Hello");
    EXPECT_EQ(Built().vertexCount(), 4 * 5);
    for (int size : {0, -4, engine::Font::kMaxFontSize + 1}) {
        SCOPED_TRACE(size);
        // A new capture for each size, so the count of one covers just this build and this call of
        // Size.
        engine::LogCapture log;
        label->SetFontSize(size);
        EXPECT_EQ(Built().vertexCount(), 0);
        EXPECT_EQ(label->Size(), engine::Vector2(0, 0));
        EXPECT_EQ(log.Count(engine::LogType::Error, "font size"), 1);
        // The refused size still counts as built. If the flag stayed set, the label would try
        // again and log the same error every frame.
        EXPECT_FALSE(label->IsDirty());
    }
}

TEST_F(TextLabelTest, SettersMarkOnlyRealChangesAndTheFrameBuilds) {
    StepFrames(1);
    int builds = 0;
    label->MeshRebuilt.Add([&](TextLabel&) { ++builds; });
    label->SetText("");
    EXPECT_FALSE(label->IsDirty());
    label->SetText("Hi");
    EXPECT_EQ(label->Dirty(), TextLabel::MeshDirty);
    EXPECT_EQ(builds, 0);
    // Two frames give one build: the first clears the flag and the second finds nothing to do.
    StepFrames(2);
    EXPECT_EQ(builds, 1);

    label->SetColor({0, 0, 0, 0.5f});
    EXPECT_EQ(label->Dirty(), TextLabel::MaterialDirty);
    StepFrames(1);
    // Alpha stays at 0.5 and green changes. The color channels are stored in the vertices and
    // alpha in the material, so this time the mesh is marked instead.
    label->SetColor({0, 0.5f, 0, 0.5f});
    EXPECT_EQ(label->Dirty(), TextLabel::MeshDirty);
    StepFrames(1);

    label->SetEffect(2);
    StepFrames(1);
    // Effect 2 draws no outline, so these values are stored without marking the label. The switch
    // to effect 1 marks it, and the build then uses them.
    label->SetOutlineColor({0, 0, 1, 1});
    label->SetOutlineWidth(3);
    EXPECT_FALSE(label->IsDirty());
    label->SetEffect(1);
    const auto v = Built().vertices();
    EXPECT_EQ(v[0].color, engine::Color32(0, 0, 255, 255));

    // The -5 becomes 0, which is the value already set, so nothing counts as changed.
    label->SetMaxWidth(-5);
    EXPECT_EQ(label->MaxWidth(), 0);
    EXPECT_FALSE(label->IsDirty());
    // The sorting order goes straight to the renderer and needs no build.
    label->SetSortingOrder(7);
    EXPECT_FALSE(label->IsDirty());
    EXPECT_EQ(label->MeshRenderer()->sortingOrder(), 7);
}

TEST_F(TextLabelTest, ARebuiltTextureOfItsFontRebuildsTheLabelAtOnce) {
    label->SetText("Hi");
    StepFrames(1);
    int builds = 0;
    label->MeshRebuilt.Add([&](TextLabel&) { ++builds; });
    StepFrames(3);
    EXPECT_EQ(builds, 0);
    auto other = engine::Font::FromFile(kSans, "Other", 16);
    // The event names the font whose texture was rebuilt, and the label ignores any font but its
    // own.
    engine::Font::textureRebuilt().Invoke(*other);
    EXPECT_FALSE(label->IsDirty());
    // The label builds inside this call, since glyphs may have moved in the new texture and its
    // old coordinates no longer fit. The next frame then has nothing left to build.
    engine::Font::textureRebuilt().Invoke(*font);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(label->IsDirty());
    EXPECT_EQ(label->LabelMesh()->vertexCount(), 8);
    StepFrames(1);
    EXPECT_EQ(builds, 1);
}

TEST_F(TextLabelTest, ALabelWithoutAFontStaysDirty) {
    TextLabel* bare = engine::GameObject::Create("bare")->AddComponent<TextLabel>();
    bare->SetText("Hi");
    StepFrames(2);
    // Unlike a refused font size, a missing font leaves the flag set from frame to frame.
    EXPECT_TRUE(bare->IsDirty());
    EXPECT_FALSE(bare->BreakLines());
    EXPECT_EQ(bare->Size(), engine::Vector2(0, 0));
}

TEST_F(TextLabelTest, SizeModesNeedARectTransform) {
    engine::LogCapture log;
    // Each refused mode falls back to 0 and logs one error, which makes two after the loop;
    // setting 0 itself needs no rectangle.
    for (int mode : {1, 2}) {
        label->SetSizeMode(mode);
        EXPECT_EQ(label->SizeMode(), 0);
    }
    EXPECT_EQ(log.Count(engine::LogType::Error, "RectTransform"), 2);
    label->SetSizeMode(0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST_F(TextLabelTest, FitInRectWrapsAtTheRectUntilTheModeIsLeft) {
    auto* rect = label->gameObject().AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({120.6f, 80.9f});
    label->SetText("Hello world");
    StepFrames(1);
    label->SetSizeMode(1);
    // Fractions are cut and not rounded: 120.6 gives 120 and 80.9 gives 80.
    EXPECT_EQ(label->MaxWidth(), 120);
    EXPECT_EQ(label->MaxHeight(), 80);
    EXPECT_EQ(label->Dirty() & TextLabel::MeshDirty, TextLabel::MeshDirty);
    // The limits follow the rectangle without a frame in between. Its height of 0 becomes a max
    // height of 0, so only the width restricts the text.
    rect->SetSizeDelta({static_cast<float>(Width("Hello world")) - 1, 0.0f});
    EXPECT_EQ(label->MaxWidth(), static_cast<int>(Width("Hello world")) - 1);
    EXPECT_EQ(label->MaxHeight(), 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(label->Size().x, std::max(Width("Hello"), Width("world")));
    // Leaving the mode sets both limits to 0 instead of keeping the rectangle's last ones, so the
    // text goes back to one line.
    label->SetSizeMode(0);
    EXPECT_EQ(label->MaxWidth(), 0);
    EXPECT_EQ(label->MaxHeight(), 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(label->Size().x, Width("Hello world"));
}

TEST_F(TextLabelTest, ResizeRectSizesTheRectOnEveryBuild) {
    auto* rect = label->gameObject().AddComponent<engine::RectTransform>();
    label->SetText("Hello");
    label->SetMaxWidth(50);
    label->SetSizeMode(2);
    // In this mode the text decides the size of the rectangle, so the earlier limit of 50 is
    // dropped. The rectangle is sized on entry, before any frame.
    EXPECT_EQ(label->MaxWidth(), 0);
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(Width("Hello"), Ascent()));
    for (const char* text : {"Hello world", "Hi\nthere", ""}) {
        SCOPED_TRACE(text);
        label->SetText(text);
        StepFrames(1);
        EXPECT_EQ(rect->sizeDelta(), label->Size());
    }
    label->SetText("Hi\nthere");
    StepFrames(1);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, Ascent() + Step());
    // A size given from outside is put back to the text's.
    rect->SetSizeDelta({300, 300});
    // No frame is stepped here, so the correction comes from the size change itself.
    EXPECT_EQ(rect->sizeDelta(), label->Size());
}

TEST_F(TextLabelTest, TweensDriveTheLabelDirectly) {
    engine::GameObject::Create("actions")->AddComponent<testing::ActionDriver>();
    ActionManager& manager = ActionManager::Instance();
    label->SetText("Hi");
    StepFrames(1);
    int builds = 0;
    label->MeshRebuilt.Add([&](TextLabel&) { ++builds; });

    // The fade touches alpha alone, so it changes the material and the build count stays at 0.
    auto fade = std::make_shared<ColorToAction>(ChannelMask::A, engine::Color(0, 0, 0, 0), 0.1f);
    fade->Tag = 5;
    label->RunAction(fade);
    label->RunAction(std::make_shared<MoveByAction>(kSpaceSelf, 0.0f, 30.0f, 0.1f));
    EXPECT_EQ(manager.ActionCount(*label), 2);
    // Twice the length of the actions, as the first step of a started action passes no time.
    StepSeconds(0.2);
    EXPECT_EQ(manager.ActionCount(*label), 0);
    EXPECT_EQ(label->Color().a, 0.0f);
    EXPECT_EQ(label->MeshRenderer()->sharedMaterial()->GetFloat(TextLabel::kAlphaProperty), 0.0f);
    EXPECT_EQ(builds, 0);
    EXPECT_FLOAT_EQ(label->transform().localPosition().y, 30.0f);

    // The finished fade runs again and still has its tag of 5. No frame is stepped before the
    // counts, so only the stop calls can lower them.
    label->RunAction(fade);
    label->RunAction(std::make_shared<ScaleToAction>(2.0f, 2.0f, 1.0f));
    label->StopActionByTag(5);
    EXPECT_EQ(manager.ActionCount(*label), 1);
    label->StopAllActions();
    EXPECT_EQ(manager.ActionCount(*label), 0);

    label->SetRotation({0, 0, 90});
    // The label has no parent yet, so its world and local rotation agree.
    EXPECT_NEAR(label->GetRotation().z, 90.0f, 1e-3f);
    EXPECT_NEAR(label->GetLocalRotation().z, 90.0f, 1e-3f);

    engine::GameObject* parent = engine::GameObject::Create("parent");
    label->transform().SetParent(&parent->transform());
    EXPECT_TRUE(label->IsActive());
    // IsActive takes the parents into account, while activeSelf reports the object's own switch,
    // which stays on.
    parent->SetActive(false);
    EXPECT_FALSE(label->IsActive());
    EXPECT_TRUE(label->gameObject().activeSelf());
}

}  // namespace
}  // namespace orvo
