/*
 * Exercises the UI side of the engine on live game objects: rectangle offsets, a canvas placed by
 * its camera, text meshes, and the tint of a disabled control. Components are set up directly and
 * read back, and mesh() is asked again after a change to get the current geometry. One test runs a
 * whole frame, because a label has to be laid out anew when another label makes their shared glyph
 * atlas grow.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

namespace engine {
namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class CanvasTest : public EngineTest {
  protected:
    // The canvas test counts on the size Screen has after a reset, 1280 by 720.
    void SetUp() override { Screen::Reset(); }
};

TEST_F(CanvasTest, OffsetsMoveOneCornerAndKeepTheOther) {
    auto* rect = GameObject::Create("r")->AddComponent<RectTransform>();
    rect->SetPivot({0.25f, 0.5f});
    rect->SetAnchoredPosition({10.0f, 20.0f});
    rect->SetSizeDelta({100.0f, 40.0f});
    // The lower corner is position minus pivot times size, 10 - 0.25 * 100 = -15, and the upper
    // one adds the rest, 10 + 0.75 * 100 = 85.
    EXPECT_EQ(rect->offsetMin(), Vector2(-15.0f, 0.0f));
    EXPECT_EQ(rect->offsetMax(), Vector2(85.0f, 40.0f));
    rect->SetOffsetMin({-35.0f, 10.0f});
    EXPECT_EQ(rect->offsetMin(), Vector2(-35.0f, 10.0f));
    EXPECT_EQ(rect->offsetMax(), Vector2(85.0f, 40.0f));
    rect->SetOffsetMax({95.0f, 30.0f});
    EXPECT_EQ(rect->offsetMin(), Vector2(-35.0f, 10.0f));
    EXPECT_EQ(rect->offsetMax(), Vector2(95.0f, 30.0f));
    // Size follows from the two corners: 95 + 35 = 130 wide and 30 - 10 = 20 high.
    EXPECT_EQ(rect->sizeDelta(), Vector2(130.0f, 20.0f));
}

TEST_F(CanvasTest, ACanvasCoversItsCameraAtThePlaneDistanceOneUnitPerPixel) {
    GameObject* eye = GameObject::Create("camera");
    eye->transform().SetPosition({50.0f, 20.0f, -100.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(450.0f);
    auto* canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    canvas->worldCamera = camera;
    canvas->planeDistance = -15.0f;
    // No frame runs here, so the canvas is placed by hand. A negative distance lowers z: -100 - 15
    // = -115.
    canvas->Place();
    ExpectNear(canvas->transform().position(), {50.0f, 20.0f, -115.0f});
    EXPECT_EQ(canvas->rectTransform().sizeDelta(), Vector2(1280.0f, 720.0f));
    // The canvas's corner is the screen's corner.
    const Vector3 corner = canvas->transform().TransformPoint({-640.0f, -360.0f, 0.0f});
    ExpectNear(camera->WorldToScreenPoint(corner), {0.0f, 0.0f, -15.0f}, 1e-2f);
}

TEST_F(CanvasTest, TextLaysOutLinesByAlignmentAndRebuildsOnChange) {
    auto* text = GameObject::Create("label")->AddComponent<Text>();
    text->SetFont(Font::FromFile(kSans, "DejaVuSans"));
    text->SetFontSize(20);
    text->rectTransform().SetSizeDelta({300.0f, 100.0f});
    text->SetText("Hi\nthere");
    const Mesh& mesh = text->mesh();
    // Two glyphs in the first line and five in the second; the line feed adds none.
    EXPECT_EQ(mesh.vertexCount(), 7 * 4);
    EXPECT_EQ(mesh.triangles().size(), 7u * 6);
    // Upper left: the first glyph starts at the left edge, below the top.
    const Bounds box = mesh.bounds();
    EXPECT_NEAR(box.min().x, -150.0f, 3.0f);
    EXPECT_LE(box.max().y, 50.0f);
    EXPECT_GT(box.max().y, 50.0f - 20.0f);
    const float width = text->preferredWidth();
    EXPECT_GT(width, 40.0f);

    text->SetAlignment(TextAnchor::MiddleRight);
    const Bounds right = text->mesh().bounds();
    EXPECT_NEAR(right.max().x, 150.0f, 3.0f);
    // The box encloses the drawn glyphs rather than the full line heights, so its middle may be a
    // little off the centre.
    EXPECT_NEAR((right.min().y + right.max().y) / 2.0f, 0.0f, 6.0f);

    text->SetColor(Color::red);
    EXPECT_EQ(text->mesh().vertices()[0].color.r, 255);
    EXPECT_EQ(text->mesh().vertices()[0].color.g, 0);
    EXPECT_THROW(text->SetFontSize(0), ArgumentOutOfRangeException);
}

TEST_F(CanvasTest, ALabelThatGrowsTheAtlasLeavesNoStaleGlyphsInTheFrame) {
    RenderDriver driver(runtime());
    GameObject::Create("camera")->AddComponent<Camera>()->transform().SetPosition({0, 0, -10});
    // A font of its own, so the atlas starts small whatever other tests requested.
    auto font = Font::FromFile(kSans, "DejaVuSans");
    auto* small = GameObject::Create("small")->AddComponent<Text>();
    small->SetFont(font);
    small->SetFontSize(12);
    small->SetText("A");
    auto* large = GameObject::Create("large")->AddComponent<Text>();
    large->SetFont(font);
    large->SetFontSize(150);
    large->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const Texture2D* atlas = font->texture().get();
    StepFrames(1);
    EXPECT_EQ(font->texture().get(), atlas) << "the atlas grows in place";
    EXPECT_GT(atlas->width(), 256);
    // The small label was laid out before the growth; it is laid out again before drawing.
    CharacterInfo info;
    // Asked for after the frame, so these are the UVs in the grown atlas. Coordinates left from
    // the first layout would not match them.
    ASSERT_TRUE(font->GetCharacterInfo(U'A', info, 12));
    const Mesh& mesh = small->mesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    // The first corner is the glyph's top left.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].u, info.uvTopLeft.x);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].v, info.uvTopLeft.y);
}

TEST_F(CanvasTest, SelectableTintsItsTargetWhileNotInteractable) {
    GameObject* button = GameObject::Create("button");
    auto* image = button->AddComponent<RawImage>();
    image->SetColor({1.0f, 0.5f, 1.0f, 1.0f});
    auto* selectable = button->AddComponent<Selectable>();
    selectable->targetGraphic = image;
    EXPECT_TRUE(selectable->IsInteractable());
    selectable->SetInteractable(false);
    EXPECT_FALSE(selectable->IsInteractable());
    // The tint multiplies the colour; if it replaced it, green would be 0.78 instead of 0.39.
    EXPECT_NEAR(image->color().g, 0.5f * 0.78f, 1e-5f);
    selectable->SetInteractable(true);
    // Compared exactly: the old colour has to come back unchanged, without the rounding that
    // dividing the tint away could leave.
    EXPECT_EQ(image->color(), Color(1.0f, 0.5f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace engine
