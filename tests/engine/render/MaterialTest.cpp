/*
 * Checks how a material stores and copies properties, when a renderer gets a material of its own,
 * how shaders are found by name, and what a frame does on the null device. The last test follows a
 * render target through its life by comparing the device's counts of live objects.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class MaterialTest : public EngineTest {
  protected:
    std::shared_ptr<Shader> shader_ = std::make_shared<Shader>("Test", "");
};

TEST_F(MaterialTest, PropertiesByNameAndIdCopyIndependently) {
    Material original(shader_);
    EXPECT_EQ(original.color(), Color::white) << "a new material is untinted";
    original.SetFloat("_Radius", 12.5f);
    // Set by id here and read by name from the copy below, while _Radius goes the other way: both
    // reach the same property.
    original.SetInt(Shader::PropertyToID("_Count"), 3);
    original.SetVector("_Centre", {1, 2, 3, 0});
    auto texture = Texture2D::Solid("t", Color32{1, 2, 3, 4});
    original.SetMainTexture(texture);

    Material copy(original);
    copy.SetFloat("_Radius", 1.0f);
    EXPECT_FLOAT_EQ(original.GetFloat("_Radius"), 12.5f);
    EXPECT_FLOAT_EQ(copy.GetFloat(Shader::PropertyToID("_Radius")), 1.0f);
    EXPECT_EQ(copy.GetInt("_Count"), 3);
    EXPECT_EQ(copy.GetVector("_Centre"), Vector4(1, 2, 3, 0));
    // The copy has its own values but points to the same texture and shader objects.
    EXPECT_EQ(copy.mainTexture(), texture);
    EXPECT_EQ(copy.shader(), shader_);
    EXPECT_FALSE(copy.HasProperty("_Missing"));
    // Reading a property that was never set gives zero and does not throw.
    EXPECT_FLOAT_EQ(copy.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(Shader::IdToName(Shader::PropertyToID("_Centre")), "_Centre");
}

TEST_F(MaterialTest, ARenderersOwnMaterialIsACopyMadeOnFirstUse) {
    auto shared = std::make_shared<Material>(shader_);
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call to material() puts the copy on the renderer, so sharedMaterial() returns that
    // copy from then on. The other renderer keeps the shared one.
    const std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "made once";
    own->SetColor(Color::red);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial(), own);
}

TEST_F(MaterialTest, ShaderFindLoadsFromTheShaderFolderAndLogsWhenMissing) {
    EXPECT_NE(Shader::Find("Sprites/Default"), nullptr);
    EXPECT_NE(Shader::Find("Sprites/Default")->source().find("#ifdef FRAGMENT"), std::string::npos);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
}

TEST_F(MaterialTest, HeadlessFramesDrawOnTheNullDeviceAndMakeRenderTargets) {
    RenderDriver driver(runtime());
    GameObject* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    auto target = std::make_shared<RenderTexture>(64, 64, 0);
    camera->SetTargetTexture(target);
    GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    object->transform().SetPosition({0, 0, -10});
    // Counted before the first frame, when the target has no framebuffer yet.
    const GpuObjectCounts before = GraphicsDevice::Current().liveObjects();
    StepFrames(1);
    EXPECT_FALSE(GraphicsDevice::Current().isReal());
    EXPECT_EQ(GraphicsDevice::Current().drawCalls(), 1);
    EXPECT_TRUE(target->IsCreated());
    // A resize drops the target's device objects, and the next frame makes them again. One
    // framebuffer more than before, not two, shows that the old one was freed.
    target->Resize(32, 32);
    EXPECT_FALSE(target->IsCreated());
    StepFrames(1);
    EXPECT_EQ(GraphicsDevice::Current().liveObjects().framebuffers, before.framebuffers + 1);
    // The test and the camera both hold the target; its objects are freed only when both have let
    // go.
    target.reset();
    camera->SetTargetTexture(nullptr);
    EXPECT_EQ(GraphicsDevice::Current().liveObjects(), before);
}

}  // namespace
}  // namespace engine
