/*
 * Checks which material a TextLabel draws with: opaque labels of one font share one, while an
 * alpha other than 1 moves a label to a private material that carries the alpha as a property. The
 * tests change a color or font, step a frame so that the label works off its dirty flags, and then
 * compare material pointers, alphas and the number of mesh rebuilds. Others cover what a destroyed
 * label releases and how labels compete for a font texture that is too small for them. The last
 * test draws a solid glyph and reads its pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/util/Utf8.h"
#include "framework/ui/TextLabel.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GlRenderTest.h"

namespace orvo {
namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLabelMaterialTest : public engine::EngineTest {
  protected:
    // All labels made here add to the one counter, so a test sets builds to 0 after the first
    // frame and then reads only the rebuilds its own steps caused.
    TextLabel* NewLabel(const std::string& name, const std::shared_ptr<engine::Font>& face) {
        auto* label = engine::GameObject::Create(name)->AddComponent<TextLabel>();
        label->SetFont(face);
        label->SetText("Hi");
        label->MeshRebuilt.Add([this](TextLabel&) { ++builds; });
        return label;
    }
    static std::shared_ptr<engine::Material> MaterialOf(TextLabel* label) {
        return label->MeshRenderer()->sharedMaterial();
    }
    static float Alpha(const std::shared_ptr<engine::Material>& material) {
        return material->GetFloat(TextLabel::kAlphaProperty);
    }

    std::shared_ptr<engine::Font> font = engine::Font::FromFile(kSans, "DejaVuSans", 16);
    int builds = 0;
};

TEST_F(TextLabelMaterialTest, OpaqueLabelsShareAMaterialAndAFadeTakesAPrivateOne) {
    TextLabel* first = NewLabel("first", font);
    TextLabel* second = NewLabel("second", font);
    StepFrames(1);
    const std::shared_ptr<engine::Material> shared = MaterialOf(first);
    ASSERT_TRUE(shared);
    EXPECT_EQ(MaterialOf(second), shared);
    EXPECT_EQ(shared->name(), "DejaVuSans");
    EXPECT_EQ(shared->shader(), engine::Shader::Find(TextLabel::kShaderName));
    EXPECT_EQ(shared->mainTexture(), std::static_pointer_cast<engine::Texture>(font->texture()));
    EXPECT_EQ(Alpha(shared), 1.0f);

    builds = 0;
    // Red, green and blue stay as they were, so this is a change of alpha alone: it marks the
    // material and not the mesh.
    first->SetColor({0, 0, 0, 0.5f});
    EXPECT_EQ(first->Dirty(), TextLabel::MaterialDirty);
    StepFrames(1);
    const std::shared_ptr<engine::Material> own = MaterialOf(first);
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "");
    EXPECT_EQ(Alpha(own), 0.5f);
    EXPECT_EQ(own->mainTexture(), shared->mainTexture());
    // Writing the fade into the shared material would fade the second label too, so its alpha has
    // to stay 1.
    EXPECT_EQ(Alpha(shared), 1.0f);
    EXPECT_EQ(MaterialOf(second), shared);

    first->SetColor({0, 0, 0, 0.25f});
    StepFrames(1);
    // A further change of alpha rewrites the property of the same private material, so a fade over
    // many frames needs only one.
    EXPECT_EQ(MaterialOf(first), own);
    EXPECT_EQ(Alpha(own), 0.25f);

    first->SetColor({0, 0, 0, 1});
    StepFrames(1);
    EXPECT_EQ(MaterialOf(first), shared);
    // A count of 1 leaves the local variable as the last owner: label and renderer both let go of
    // the private material once the alpha was back at 1.
    EXPECT_EQ(own.use_count(), 1) << "the private material outlived its use";
    EXPECT_EQ(builds, 0);  // fading never rebuilt a mesh
}

TEST_F(TextLabelMaterialTest, AlphaAboveOneStaysOnTheLabel) {
    TextLabel* bright = NewLabel("bright", font);
    TextLabel* other = NewLabel("other", font);
    StepFrames(1);
    const std::shared_ptr<engine::Material> shared = MaterialOf(other);
    // The alpha is not clamped to 1. At 1.5 the label no longer counts as opaque and leaves the
    // shared material, which keeps 1 for the other label.
    bright->SetColor({0, 0, 0, 1.5f});
    StepFrames(1);
    EXPECT_NE(MaterialOf(bright), shared);
    EXPECT_EQ(Alpha(MaterialOf(bright)), 1.5f);
    EXPECT_EQ(Alpha(shared), 1.0f);
}

TEST_F(TextLabelMaterialTest, AFontChangeTakesTheNewFontsMaterial) {
    auto serif = engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                                        "DejaVuSerif", 16);
    ASSERT_TRUE(serif);
    TextLabel* opaque = NewLabel("opaque", font);
    TextLabel* faded = NewLabel("faded", font);
    faded->SetColor({0, 0, 0, 0.5f});
    StepFrames(1);
    // Holding the old material keeps its address in use, so the comparison below cannot be
    // confused by a new material allocated at the same place.
    const std::shared_ptr<engine::Material> oldPrivate = MaterialOf(faded);

    opaque->SetFont(serif);
    faded->SetFont(serif);
    StepFrames(1);
    const auto serifTexture = std::static_pointer_cast<engine::Texture>(serif->texture());
    EXPECT_EQ(MaterialOf(opaque)->mainTexture(), serifTexture);
    EXPECT_EQ(MaterialOf(opaque)->name(), "DejaVuSerif");
    EXPECT_EQ(MaterialOf(faded)->mainTexture(), serifTexture);
    EXPECT_NE(MaterialOf(faded), oldPrivate);
    EXPECT_EQ(MaterialOf(faded)->name(), "");
    EXPECT_EQ(Alpha(MaterialOf(faded)), 0.5f);
}

TEST_F(TextLabelMaterialTest, ADestroyedLabelLeavesNothingBehind) {
    // The event is static and serves all fonts, so the test compares with the count from before
    // instead of a fixed number.
    const int handlersBefore = engine::Font::textureRebuilt().HandlerCount();
    TextLabel* label = NewLabel("gone", font);
    label->SetColor({0, 0, 0, 0.5f});
    StepFrames(1);
    EXPECT_EQ(engine::Font::textureRebuilt().HandlerCount(), handlersBefore + 1);
    // Weak pointers watch the mesh and the material without keeping them alive, so that expired()
    // shows whether anything else still holds them.
    const std::weak_ptr<engine::Mesh> mesh = label->LabelMesh();
    const std::weak_ptr<engine::Material> material = MaterialOf(label);
    ASSERT_FALSE(mesh.expired());
    ASSERT_FALSE(material.expired());
    engine::Object::Destroy(&label->gameObject());
    // Destroy takes effect as the frame runs, so the checks need one step first.
    StepFrames(1);
    EXPECT_EQ(engine::Font::textureRebuilt().HandlerCount(), handlersBefore);
    EXPECT_TRUE(mesh.expired());
    EXPECT_TRUE(material.expired());
}

// Labels whose glyphs do not fit the font texture together: each request rebuilds the texture
// without the others' glyphs. They take turns frame by frame, without recursing into each other,
// and a label whose glyphs were taken out is never left looking up to date.
TEST_F(TextLabelMaterialTest, LabelsThatDoNotFitTheTextureTogetherTakeTurns) {
    std::ifstream file(kSans, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    auto small = engine::Font::FromMemory(std::move(bytes), "Small", 16, nullptr, 128);
    ASSERT_TRUE(small);
    std::vector<TextLabel*> labels;
    for (const char* text : {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop", "QRSTUVWXYZ012345"}) {
        // The text serves as the object's name here. NewLabel sets "Hi", so the real size and text
        // follow before the first frame.
        labels.push_back(NewLabel(text, small));
        labels.back()->SetFontSize(30);
        labels.back()->SetText(text);
    }
    for (int frame = 0; frame < 6; ++frame) {
        builds = 0;
        StepFrames(1);
        // Three builds for each of the three labels allow 9 in a frame. Labels that kept answering
        // each other's texture rebuilds would go past that.
        EXPECT_LE(builds, 3 * static_cast<int>(labels.size())) << frame;
        for (TextLabel* label : labels) {
            // A dirty label admits that it is out of date and waits for its turn; one that is not
            // dirty must find every glyph in the texture.
            if (label->IsDirty()) continue;
            for (char32_t c : engine::Utf8::ToCodePoints(label->Text())) {
                engine::CharacterInfo info;
                EXPECT_TRUE(small->GetCharacterInfo(c, info, 30))
                    << label->Text() << " looks built without its glyphs in frame " << frame;
            }
        }
    }
}

// Draws on the GL device: the label's alpha reaches the pixels through its material alone.
class TextLabelFadeRenderTest : public engine::GlRenderTest {
  protected:
    void SetUp() override {
        GlRenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to ask before
        // it creates objects.
        if (IsSkipped()) return;
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(kHeight / 2.0f);  // one unit per pixel
        camera->SetBackgroundColor(engine::Color::black);
    }
    engine::Camera* camera = nullptr;
};

TEST_F(TextLabelFadeRenderTest, HalfAlphaHalvesTheDrawnGlyph) {
    auto font = engine::Font::FromFile(kSans, "DejaVuSans", 16);
    ASSERT_TRUE(font);
    auto* label = engine::GameObject::Create("label")->AddComponent<TextLabel>();
    label->SetFont(font);
    label->SetFontSize(96);
    label->SetText("\u2588");  // a full block: a flat area to sample
    label->SetColor({1, 1, 1, 1});
    Frame();
    const auto v = label->LabelMesh()->vertices();
    ASSERT_EQ(v.size(), 4u);
    // Vertices 0 and 1 are the top corners and 2 is a bottom one, so these pairs give the middle
    // of the quad wherever the glyph sits.
    const engine::Vector3 centre{(v[0].x + v[1].x) / 2, (v[0].y + v[2].y) / 2, 0};
    const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
    // The screen point is worked out once, since neither camera nor label moves; each call reads
    // the pixel of the latest Frame().
    const auto sample = [&] {
        return Pixel(static_cast<int>(std::floor(screen.x)),
                     static_cast<int>(std::floor(screen.y)));
    };
    EXPECT_GE(sample().r, 250);

    int builds = 0;
    // Subscribed after the first frame, so the build of the block itself is not counted.
    label->MeshRebuilt.Add([&](TextLabel&) { ++builds; });
    label->SetColor({1, 1, 1, 0.5f});
    Frame();
    // White at alpha 0.5 over black gives 255 * 0.5 = 127.5; the margin of 3 takes up rounding.
    EXPECT_NEAR(sample().r, 128, 3);
    label->SetColor({1, 1, 1, 0});
    Frame();
    EXPECT_LE(sample().r, 2);
    label->SetColor({1, 1, 1, 1});
    Frame();
    EXPECT_GE(sample().r, 250);
    EXPECT_EQ(builds, 0);
}

}  // namespace
}  // namespace orvo
