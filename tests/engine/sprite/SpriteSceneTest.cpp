/*
 * Renders sprites, tile maps, text labels and particles through GL and checks the resulting
 * pixels. The fixture sets up a camera at one unit per pixel, so positions can be worked out by
 * hand; a test builds its objects, calls Frame() once, and then probes single points or counts
 * bright pixels in a rectangle. Depth matters where things overlap: a smaller z is nearer to the
 * camera at z = -10.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/SlicedSprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/TileMap.h"
#include "engine/sprite/TiledSprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "support/GlRenderTest.h"

namespace engine {
namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Fill colours of the starter sprites, sampled where the shapes are flat.
const Color32 kGround{0x8b, 0x5a, 0x2b, 255};
const Color32 kIce{0x7f, 0xc8, 0xe8, 255};
const Color32 kPanel{0x2f, 0x5f, 0x94, 255};
const Color32 kPanelBand{0x4a, 0x80, 0xbd, 255};
const Color32 kBody{0xd9, 0x48, 0x3b, 255};
const Color32 kStar{0xf5, 0xd1, 0x42, 255};
const Color32 kBackground{0, 0, 0, 255};

// Allows 3 steps a channel, so 139 accepts 136 to 142. Alpha is not compared.
bool Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

class SpriteSceneTest : public GlRenderTest {
  protected:
    void SetUp() override {
        GlRenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop
        // itself.
        if (IsSkipped()) return;
        GameObject* eye = GameObject::Create("Camera");
        eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera_ = eye->AddComponent<Camera>();
        camera_->SetOrthographicSize(kHeight / 2.0f);  // one unit per pixel
        camera_->SetBackgroundColor(Color::black);
    }
    // Uses floor and not a bare cast, which would turn -0.5 into pixel 0.
    Color32 At(Vector3 world) {
        const Vector3 screen = camera_->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(std::floor(screen.x)),
                     static_cast<int>(std::floor(screen.y)));
    }
    Camera* camera_ = nullptr;
};

TEST_F(SpriteSceneTest, TileMapSlicedAndRotatedSpritesLandWhereTheCameraPutsThem) {
    auto tiles = SpriteCollection::Load("tiles");
    auto ui = SpriteCollection::Load("ui");
    auto player = SpriteCollection::Load("player");
    ASSERT_TRUE(tiles && ui && player);

    GameObject* mapObject = GameObject::Create("Map");
    // The window's centre is the world origin, so this is its lower left corner, and the tiles
    // cover 58 units a side from there.
    mapObject->transform().SetPosition({-160.0f, -120.0f, 0.0f});
    auto* map = mapObject->AddComponent<TileMap>();
    map->SetCollection(tiles);
    map->Resize(3, 2, 1);
    for (int x = 0; x < 3; ++x)
        map->SetTile(x, 0, 0, tiles->GetSpriteIdByName("ground"));
    map->SetTile(1, 1, 0, tiles->GetSpriteIdByName("ice"));
    map->Build();

    // 280 x 280 sprite pixels are 116 x 116 units; the 30-pixel borders stay 12.4 units.
    auto* panel = GameObject::Create("Panel")->AddComponent<SlicedSprite>();
    panel->SetSprite(ui, ui->GetSpriteIdByName("panel"));
    panel->SetDimensions({280.0f, 280.0f});
    panel->transform().SetPosition({90.0f, 40.0f, 0.0f});

    // Stands on its bottom centre; turned a quarter left, the body lies to the pivot's left.
    auto* hero = GameObject::Create("Hero")->AddComponent<Sprite>();
    hero->SetSprite(player, player->GetSpriteIdByName("idle_0"));
    // At z = -2 the hero is nearer to the camera than the tiles at 0, so it covers the ground.
    hero->transform().SetPosition({-40.0f, -91.0f, -2.0f});
    hero->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));

    // Three stars side by side from one 70-pixel star, the last one cut.
    auto* stars = GameObject::Create("Stars")->AddComponent<TiledSprite>();
    stars->SetSprite(ui, ui->GetSpriteIdByName("star"));
    stars->SetDimensions({175.0f, 70.0f});
    stars->transform().SetPosition({-100.0f, 80.0f, 0.0f});

    // A label of white capitals in a 120 x 40 box whose centre is at (60, -80).
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    label->SetFont(Font::FromFile(kSans, "DejaVuSans"));
    label->SetFontSize(32);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->rectTransform().SetSizeDelta({120.0f, 40.0f});
    label->transform().SetPosition({60.0f, -80.0f, -1.0f});
    label->SetText("HHH");
    Frame();

    EXPECT_TRUE(Near(At({-160.0f + 29.0f, -120.0f + 25.0f, 0.0f}), kGround));
    EXPECT_TRUE(Near(At({-160.0f + 87.0f, -120.0f + 83.0f, 0.0f}), kIce));
    EXPECT_TRUE(Near(At({-160.0f + 29.0f, -120.0f + 83.0f, 0.0f}), kBackground)) << "empty tile";
    EXPECT_TRUE(Near(At({-40.0f - 25.0f, -91.0f - 5.0f, -2.0f}), kBody)) << "over the tile";
    // The probe at (-30, -61) is just above the ground row, which ends at -62, and right of the
    // ice, which ends at -44, so black means that no body is there.
    EXPECT_TRUE(Near(At({-40.0f + 10.0f, -91.0f + 30.0f, -2.0f}), kBackground))
        << "nothing where the unturned body would be";
    EXPECT_TRUE(Near(At({90.0f, 40.0f, 0.0f}), kPanel));
    EXPECT_TRUE(Near(At({90.0f - 50.0f, 40.0f, 0.0f}), kPanel)) << "the middle stretches";
    // 7 units below the panel's top edge at y = 98, inside the 12.4-unit border.
    EXPECT_TRUE(Near(At({90.0f, 40.0f + 58.0f - 7.0f, 0.0f}), kPanelBand))
        << "the top border keeps its size";
    // 175 pixels of stars are 72.5 units around the centre: starts at -136.25.
    const float left = -100.0f - 72.5f / 2.0f;
    const float star = 70.0f * SpriteCollection::kUnitsPerPixel;
    // A star is 70 x 58 / 140 = 29 units wide, so the centres lie at -121.75 and -92.75.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(Near(At({left + star * (i + 0.5f), 80.0f, 0.0f}), kStar)) << i;
    // The third star would be centred 72.5 units from the left, just where the width of 2.5 stars
    // ends.
    EXPECT_TRUE(Near(At({left + star * 2.5f, 80.0f, 0.0f}), kBackground)) << "cut off";

    // The label's glyphs light pixels inside its box and none beside it.
    const auto litIn = [&](Vector3 centre, int w, int h) {
        const Vector3 screen = camera_->WorldToScreenPoint(centre);
        std::vector<Color32> pixels;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value, which a
        // function with a result cannot do.
        EXPECT_TRUE(device_->ReadPixels(
            nullptr, {static_cast<int>(screen.x) - w / 2, static_cast<int>(screen.y) - h / 2, w, h},
            pixels));
        int lit = 0;
        // All three channels must be bright, so the yellow of the stars, with its low blue, does
        // not count.
        for (const Color32 p : pixels)
            lit += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        return lit;
    };
    EXPECT_GT(litIn({60.0f, -80.0f, 0.0f}, 120, 40), 200);
    // This rectangle's top is at -110, below the label box's lower edge at -100.
    EXPECT_EQ(litIn({60.0f, -130.0f, 0.0f}, 120, 40), 0);
    EXPECT_EQ(litIn({60.0f + 110.0f, -80.0f, 0.0f}, 60, 40), 0);
}

// Counts the bright pixels in a window rectangle around a centre.
int LitPixels(GlGraphicsDevice& device, int cx, int cy, int w, int h) {
    std::vector<Color32> pixels;
    EXPECT_TRUE(device.ReadPixels(nullptr, {cx - w / 2, cy - h / 2, w, h}, pixels));
    int lit = 0;
    for (const Color32 p : pixels)
        lit += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
    return lit;
}

TEST_F(SpriteSceneTest, ALabelLaidOutBeforeTheAtlasGrewStillShowsItsGlyphs) {
    auto font = Font::FromFile(kSans, "DejaVuSans");
    auto* first = GameObject::Create("First")->AddComponent<Text>();
    first->SetFont(font);
    first->SetFontSize(30);
    first->SetAlignment(TextAnchor::MiddleCenter);
    first->rectTransform().SetSizeDelta({100.0f, 40.0f});
    first->transform().SetPosition({-100.0f, 80.0f, 0.0f});
    first->SetText("HHH");
    first->mesh();  // laid out on the first, small atlas
    // Off screen, but it still asks the font for glyphs, which grows the atlas.
    auto* second = GameObject::Create("Second")->AddComponent<Text>();
    second->SetFont(font);
    second->SetFontSize(150);
    second->transform().SetPosition({5000.0f, 0.0f, 0.0f});
    second->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Frame();
    // Shows that the atlas did grow; without that the next check would prove nothing about the
    // first label's old layout.
    EXPECT_GT(font->texture()->width(), 256);
    // Window pixels count from the lower left corner, so the world origin is at (160, 120).
    EXPECT_GT(LitPixels(*device_, 160 - 100, 120 + 80, 100, 40), 150);
}

TEST_F(SpriteSceneTest, ParticlesDrawAsBillboardsWhereTheyAre) {
    GameObject* object = GameObject::Create("Sparks");
    object->transform().SetPosition({-50.0f, 30.0f, 0.0f});
    auto* sparks = object->AddComponent<ParticleSystem>();
    sparks->main().playOnAwake = false;
    sparks->main().startSpeed = 100.0f;
    sparks->main().startSize = 20.0f;
    sparks->main().startColor = Color::green;
    sparks->shape().arc = 0.0f;  // straight up
    // With the steady rate at 0 the burst is the only source, which makes the count of 1 exact.
    sparks->emission().rateOverTime = 0.0f;
    sparks->emission().bursts = {{0.0f, 1, 1, 0.01f}};
    sparks->Simulate(0.5f);  // 50 units up
    ASSERT_EQ(sparks->particleCount(), 1);
    Frame();
    // 100 units a second for 0.5 s lift the particle from y = 30 to 80. Its size of 20 reaches 10
    // units to each side, so the probe 15 to the right must be black.
    EXPECT_TRUE(Near(At({-50.0f, 80.0f, 0.0f}), Color32{0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({-50.0f, 30.0f, 0.0f}), kBackground));
    EXPECT_TRUE(Near(At({-50.0f + 15.0f, 80.0f, 0.0f}), kBackground));
}

}  // namespace
}  // namespace engine
