/*
 * Renders small scenes on a GL device and compares pixels read back with colours worked out by
 * hand. MakeCamera and MakeSprite build a scene, Frame draws it, and At or Pixel reads one point,
 * given in world units or in window pixels. Some tests also read the device's counters, to check
 * batching and that render textures are freed. What a test sets on the scene takes effect with the
 * next Frame, so each check follows one.
 */
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenQuad.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/GlRenderTest.h"

namespace engine {
namespace {

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kBlack{0, 0, 0, 255};

// One world unit per pixel: the 240-pixel-high window shows 240 units, world (0, 0) at the
// window's centre (160, 120).
class SceneRendererTest : public GlRenderTest {
  protected:
    // The camera stands at z = -10 and looks towards +z, so a smaller z is nearer. Cameras with a
    // lower depth draw first.
    Camera* MakeCamera(const char* name = "Camera", float depth = 0.0f) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(kHeight / 2.0f);
        camera->SetDepth(depth);
        camera->SetBackgroundColor(Color::black);
        return camera;
    }
    // The size is in world units, which are pixels under the default camera: 40 covers 20 to each
    // side of the position.
    SpriteRenderer* MakeSprite(Vector3 position, Color colour, float size = 40.0f,
                               std::shared_ptr<Texture> texture = nullptr) {
        GameObject* object = GameObject::Create("Sprite");
        object->transform().SetPosition(position);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->SetSprite(std::move(texture), {0.0f, 0.0f, 1.0f, 1.0f}, {size, size});
        sprite->SetColor(colour);
        return sprite;
    }
    // Holds only for a camera left where MakeCamera puts it and filling the whole window; other
    // tests use Pixel. World (-100, 0) reads pixel (60, 120).
    Color32 At(float worldX, float worldY) {
        return Pixel(static_cast<int>(worldX) + kWidth / 2, static_cast<int>(worldY) + kHeight / 2);
    }
};

TEST_F(SceneRendererTest, DrawOrderBySortingOrderThenDepthThenCreation) {
    MakeCamera();
    // Left pair: the nearer sprite (z = -1) covers the one at z = 0, whichever came first.
    SpriteRenderer* near = MakeSprite({-100.0f, 0.0f, -1.0f}, Color::red);
    // Made after the red sprite, so creation order alone would put this one on top.
    MakeSprite({-100.0f, 0.0f, 0.0f}, Color::green);
    // Middle pair: a higher sorting order wins over a nearer depth.
    SpriteRenderer* ordered = MakeSprite({0.0f, 0.0f, 5.0f}, Color::blue);
    ordered->SetSortingOrder(1);
    // Ten units nearer than the blue sprite, yet covered by it, since its sorting order stays 0.
    MakeSprite({0.0f, 0.0f, -5.0f}, Color::red);
    // Right pair: equal keys keep creation order, so the later one draws over.
    MakeSprite({100.0f, 0.0f, 0.0f}, Color::red);
    MakeSprite({100.0f, 0.0f, 0.0f}, Color::green);
    Frame();

    EXPECT_TRUE(SameColour(At(-100.0f, 0.0f), kRed));
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), kBlue));
    EXPECT_TRUE(SameColour(At(100.0f, 0.0f), kGreen));
    EXPECT_TRUE(SameColour(At(-50.0f, 0.0f), kBlack)) << "between the sprites the camera's clear";

    // Moving behind changes the order on the next frame (last frame's order is not kept).
    near->transform().SetPosition({-100.0f, 0.0f, 1.0f});
    // The red sprite is now 11 units from the camera and the green one 10, so green is drawn last.
    Frame();
    EXPECT_TRUE(SameColour(At(-100.0f, 0.0f), kGreen));
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), kBlue));
}

TEST_F(SceneRendererTest, ARotatedSpriteCoversWhereTheCameraMathPutsIt) {
    Camera* camera = MakeCamera();
    camera->transform().SetPosition({30.0f, -20.0f, -10.0f});
    SpriteRenderer* sprite = MakeSprite({60.0f, 10.0f, -3.0f}, Color::green, 60.0f);
    sprite->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));
    Frame();

    const Vector3 centre = camera->WorldToScreenPoint({60.0f, 10.0f, -3.0f});
    // The sprite is 30 units right of and 30 above the camera, and the window's centre is (160,
    // 120): 160 + 30 = 190 and 120 + 30 = 150.
    EXPECT_NEAR(centre.x, 190.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
    const int cx = static_cast<int>(centre.x);
    const int cy = static_cast<int>(centre.y);
    EXPECT_TRUE(SameColour(Pixel(cx, cy), kGreen));
    // Turned 45 degrees, the square's corner reaches 42 pixels up, its side only 30.
    EXPECT_TRUE(SameColour(Pixel(cx, cy + 38), kGreen));
    // The turned square holds the points whose x and y distances from its centre add up to at most
    // about 42. Here they add up to 54, so the pixel is background, though the unturned square
    // would cover it.
    EXPECT_TRUE(SameColour(Pixel(cx + 27, cy + 27), kBlack));
}

TEST_F(SceneRendererTest, SpritesOfOneTextureAndMaterialBatchIntoOneDrawCall) {
    MakeCamera();
    auto shared = Texture2D::Solid("white", Color32{255, 255, 255, 255});
    auto other = Texture2D::Solid("also white", Color32{255, 255, 255, 255});
    // The grid has 20 columns and 10 rows, 8 units apart, so the 6-unit sprites don't overlap.
    // Their depths run from 0 to 6: differing depths alone must not split the batch.
    for (int i = 0; i < 200; ++i)
        MakeSprite({static_cast<float>(i % 20) * 8.0f - 80.0f, static_cast<float>(i / 20) * 8.0f,
                    static_cast<float>(i % 7)},
                   Color::white, 6.0f, shared);
    Frame();
    EXPECT_EQ(device_->drawCalls(), 1);

    // A sprite of another texture between them in depth splits the run.
    MakeSprite({0.0f, -50.0f, 3.5f}, Color::white, 6.0f, other);
    Frame();
    // Sprites at z 4 to 6 draw first, then the one at 3.5, then those at 0 to 3: three runs. The
    // count is for the last frame alone, or the earlier call would make it 4.
    EXPECT_EQ(device_->drawCalls(), 3);
}

TEST_F(SceneRendererTest, WithoutCamerasTheWindowTakesTheClearColour) {
    // Blue differs from the sprite's red, so the check also shows that no sprite is drawn without
    // a camera.
    device_->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    MakeSprite({0.0f, 0.0f, 0.0f}, Color::red);
    Frame();
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), kBlue));
}

TEST_F(SceneRendererTest, CamerasComposeByDepthWithinTheirViewportsAndMasks) {
    Camera* back = MakeCamera("Back", 0.0f);
    back->SetBackgroundColor(Color::blue);
    // The mask has one bit per layer: this camera sees layer 0 only, the front one layer 5 only.
    back->SetCullingMask(1 << 0);
    Camera* front = MakeCamera("Front", 1.0f);
    front->SetClearFlags(CameraClearFlags::Depth);
    front->SetCullingMask(1 << 5);
    front->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    // The front camera's half-width view is 160 wide, 240 high: a 40-unit sprite at its centre
    // lands at the centre of the window's right half.
    SpriteRenderer* onFront = MakeSprite({0.0f, 0.0f, 0.0f}, Color::green);
    onFront->gameObject().SetLayer(5);
    MakeSprite({-100.0f, 0.0f, 0.0f}, Color::red);
    Frame();

    EXPECT_TRUE(SameColour(Pixel(240, 120), kGreen)) << "front camera, right half";
    EXPECT_TRUE(SameColour(Pixel(60, 120), kRed)) << "back camera, layer 0";
    // Pixel 159 is the last column left of the front camera's viewport. The back camera would show
    // the green sprite here if its mask let layer 5 through.
    EXPECT_TRUE(SameColour(Pixel(160 - 1, 120), kBlue)) << "layer 5 is not on the back camera";
    EXPECT_TRUE(SameColour(Pixel(300, 120), kBlue)) << "the front camera clears depth only";
}

// Colour from the third element of a global array, read by a shader that declares it.
constexpr const char* kArrayShader = R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
uniform mat4 _ViewProjection;
uniform mat4 _ObjectToWorld;
void main() { gl_Position = _ViewProjection * _ObjectToWorld * vec4(a_Position, 1.0); }
#endif
#ifdef FRAGMENT
uniform float _Values[4];
uniform vec4 _Tints[2];
uniform int _Count;
out vec4 fragColor;
void main() { fragColor = vec4(_Values[2], _Tints[1].g, _Count == 3 ? 1.0 : 0.0, 1.0); }
#endif
)";

TEST_F(SceneRendererTest, ShadersSeeGlobalArraysSetBeforeTheFrame) {
    MakeCamera();
    auto material =
        std::make_shared<Material>(std::make_shared<Shader>("Test/Arrays", kArrayShader));
    SpriteRenderer* sprite = MakeSprite({0.0f, 0.0f, 0.0f}, Color::white);
    sprite->SetSharedMaterial(material);
    // The shader reads element 2. The fifth value has no place in its array of four and must not
    // disturb the others.
    const float values[] = {0.0f, 0.25f, 1.0f, 0.5f, 0.75f};  // one more than declared
    Shader::SetGlobalFloatArray("_Values", values);
    const Vector4 tints[] = {{0, 0, 0, 0}, {0, 1, 0, 0}};
    Shader::SetGlobalVectorArray("_Tints", tints);
    Shader::SetGlobalInt("_Count", 3);
    Frame();
    // White needs all three globals at once: _Values[2] gives red 1, _Tints[1].g gives green 1,
    // and _Count equal to 3 gives blue 1.
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), Color32{255, 255, 255, 255}));

    // A material's own value hides the global.
    material->SetInt("_Count", 2);
    Shader::SetGlobalFloatArray("_Values", std::vector<float>{0.0f});  // the rest reads 0
    Frame();
    // Red is 0 because the shorter array replaced the old values, green still comes from the
    // unchanged _Tints, and blue is 0 because the material's _Count is 2.
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), Color32{0, 255, 0, 255}));
}

// Multiplies two textures, so both must be bound at the same time: _MainTex comes from the sprite,
// _Pattern from the globals.
constexpr const char* kGlobalTextureShader = R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;
uniform mat4 _ViewProjection;
uniform mat4 _ObjectToWorld;
out vec2 v_TexCoord;
void main() {
    gl_Position = _ViewProjection * _ObjectToWorld * vec4(a_Position, 1.0);
    v_TexCoord = a_TexCoord;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _Pattern;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_TexCoord) * texture(_Pattern, v_TexCoord); }
#endif
)";

TEST_F(SceneRendererTest, AGlobalTextureIsSampledNextToTheMainTexture) {
    MakeCamera();
    auto material =
        std::make_shared<Material>(std::make_shared<Shader>("Test/Pattern", kGlobalTextureShader));
    SpriteRenderer* sprite = MakeSprite({0.0f, 0.0f, 0.0f}, Color::white, 40.0f,
                                        Texture2D::Solid("yellow", Color32{255, 255, 0, 255}));
    sprite->SetSharedMaterial(material);
    // Yellow (255, 255, 0) times (0, 255, 255) leaves only green. Sampling one texture for both
    // would show yellow or cyan instead.
    Shader::SetGlobalTexture("_Pattern", Texture2D::Solid("green", Color32{0, 255, 255, 255}));
    Frame();
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), kGreen));
}

TEST_F(SceneRendererTest, RenderTextureOfHalfTheScreenIsRemadeWithoutLeaking) {
    Camera* screen = MakeCamera("Screen", 1.0f);
    // The lower depth makes this camera draw before the screen camera, so the texture is filled
    // before the quad shows it in the same frame.
    Camera* light = MakeCamera("Light", 0.0f);
    light->SetBackgroundColor(Color::red);
    // An empty mask draws no layer, so the texture holds nothing but the red clear colour.
    light->SetCullingMask(0);
    // The window shows the texture through a full-screen quad.
    auto quadMaterial = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    GameObject* display = GameObject::Create("Display");
    auto* quad = display->AddComponent<FullScreenQuad>();
    quad->SetSharedMaterial(quadMaterial);
    screen->SetClearFlags(CameraClearFlags::SolidColor);

    auto setup = [&](int width, int height) {
        light->SetTargetTexture(nullptr);  // the old texture goes with its last holder
        auto texture = std::make_shared<RenderTexture>(width / 2, height / 2, 1);
        texture->SetFilterMode(FilterMode::Trilinear);
        light->SetTargetTexture(texture);
        // The quad's material was the old texture's other holder, so replacing it here lets the
        // old texture go.
        quadMaterial->SetMainTexture(texture);
    };
    setup(kWidth, kHeight);
    Frame();
    ASSERT_TRUE(light->targetTexture()->IsCreated());
    EXPECT_EQ(light->targetTexture()->width(), 160);
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), kRed));
    // Counted after the first frame, when the texture's objects exist. Each later round must then
    // free as many objects as it makes.
    const GpuObjectCounts before = device_->liveObjects();

    for (int i = 0; i < 5; ++i) {
        setup(kWidth, kHeight);
        Frame();
    }
    EXPECT_EQ(device_->liveObjects(), before);
    light->targetTexture()->Resize(100, 50);
    Frame();
    EXPECT_EQ(device_->liveObjects(), before);
    EXPECT_TRUE(SameColour(At(0.0f, 0.0f), kRed));

    // Release frees the device objects while the camera still holds the texture. No frame runs
    // before the checks, since drawing into the texture would make them again.
    light->targetTexture()->Release();
    EXPECT_FALSE(light->targetTexture()->IsCreated());
    EXPECT_EQ(device_->liveObjects().framebuffers, before.framebuffers - 1);
}

TEST_F(SceneRendererTest, ARawImageOnACameraCanvasShowsARenderTexture) {
    // The light camera draws a red sprite on layer 4 into a half-size texture.
    Camera* light = MakeCamera("Light", 0.0f);
    light->SetCullingMask(1 << 4);
    auto texture = std::make_shared<RenderTexture>(kWidth / 2, kHeight / 2, 1);
    light->SetTargetTexture(texture);
    SpriteRenderer* lit = MakeSprite({-80.0f, 0.0f, 0.0f}, Color::red, 80.0f);
    lit->gameObject().SetLayer(4);

    // The screen camera shows it through a canvas at plane distance 5 filling the right half.
    Camera* screen = MakeCamera("Screen", 1.0f);
    // The screen camera sees only layer 5, so the sprite on layer 4 can reach the window only
    // through the texture.
    screen->SetCullingMask(1 << 5);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->SetLayer(5);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->worldCamera = screen;
    canvas->planeDistance = 5.0f;
    GameObject* imageObject = GameObject::Create("Image");
    imageObject->SetLayer(5);
    imageObject->transform().SetParent(&canvasObject->transform(), false);
    auto* image = imageObject->AddComponent<RawImage>();
    image->SetTexture(texture);
    // The anchors span the right half of the canvas and the zero size delta adds nothing to it, so
    // the image covers window x from 160 to 320.
    image->rectTransform().SetAnchorMin({0.5f, 0.0f});
    image->rectTransform().SetAnchorMax({1.0f, 1.0f});
    image->rectTransform().SetSizeDelta({0.0f, 0.0f});
    Frame();

    // The texture's left part (the sprite at x = -80 of a 320-unit view) shows in the image's
    // left part: window x = 160 + (160 - 80) / 2 = 200.
    EXPECT_TRUE(SameColour(Pixel(200, 120), kRed));
    // Window x = 290 is 130 pixels into the image, which is x = 100 in the light camera's view,
    // well to the right of the sprite.
    EXPECT_TRUE(SameColour(Pixel(290, 120), kBlack)) << "the texture's clear colour";
    EXPECT_TRUE(SameColour(Pixel(80, 120), kBlack)) << "left of the image: the screen's clear";
}

TEST_F(SceneRendererTest, ScreenshotsOfTheWindowAndOfRenderTexturesArePngFiles) {
    Camera* camera = MakeCamera();
    MakeSprite({0.0f, 0.0f, 0.0f}, Color::green);
    Frame();
    // The process id keeps test runs that share a temporary folder from writing to the same file.
    const std::string path =
        ::testing::TempDir() + "/blocktime-shot-" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
    auto shot = Texture2D::LoadPng(path, "shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), kWidth);
    EXPECT_TRUE(SameColour(shot->GetPixel(160, 120), kGreen));
    EXPECT_TRUE(SameColour(shot->GetPixel(10, 10), kBlack));

    auto target = std::make_shared<RenderTexture>(64, 32, 0);
    // The view is still 240 units high but now has 32 pixels, 7.5 units each. The 40-unit sprite
    // covers only about 5 pixels around (32, 16), and the corner shows the background.
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color::blue);
    Frame();
    ASSERT_TRUE(ScreenCapture::CaptureRenderTexture(*target, path));
    // Written over the first picture, so the width of 64 below shows that the new file was read.
    shot = Texture2D::LoadPng(path, "shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_TRUE(SameColour(shot->GetPixel(32, 16), kGreen));
    EXPECT_TRUE(SameColour(shot->GetPixel(1, 1), kBlue));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
