// The renderer's hot paths under Xvfb/Mesa: 10,000 sprites of one atlas (still and moving)
// against a bare loop that only writes their vertices, a level-like frame at 1280x720, and tile-map
// builds.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlGraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/Quad.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/TileMap.h"
#include "engine/testing/HeadlessRuntime.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kSprites = 10000;
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The camera all the scenes are seen by: 1600 x 900 units around the origin at 1280x720.
Camera* AddCamera() {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform().SetPosition({0.0f, 0.0f, -100.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(450.0f);
    return camera;
}

// A hidden 1280x720 window with the GL device installed, and a fresh engine.
class GlScene {
  public:
    bool Open() {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') return false;
        Screen::SetResolution(1280, 720, false);
        if (!window_.Open("blocktime bench", true)) return false;
        device_ = std::make_unique<GlGraphicsDevice>();
        GraphicsDevice::Install(device_.get());
        engine_ = std::make_unique<HeadlessRuntime>();
        camera_ = AddCamera();
        return true;
    }
    ~GlScene() {
        engine_.reset();
        GraphicsDevice::Install(nullptr);
        device_.reset();
        window_.Close();
    }
    GlGraphicsDevice& device() { return *device_; }
    SceneRenderer& renderer() { return renderer_; }

  private:
    SdlWindow window_;
    std::unique_ptr<GlGraphicsDevice> device_;
    std::unique_ptr<HeadlessRuntime> engine_;
    Camera* camera_ = nullptr;
    SceneRenderer renderer_;
};

std::vector<Sprite*> MakeSprites(int count, const std::shared_ptr<SpriteCollection>& tiles) {
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        auto* sprite = GameObject::Create("Sprite")->AddComponent<Sprite>();
        sprite->SetSprite(tiles, i % tiles->spriteCount());
        sprite->transform().SetPosition({static_cast<float>(i % 100) * 15.0f - 750.0f,
                                         static_cast<float>(i / 100) * 8.0f - 400.0f,
                                         static_cast<float>(i % 13)});
        sprites.push_back(sprite);
    }
    return sprites;
}

// The baseline: only write the vertices the sprites make, from their matrices.
void BM_BareSpriteVertexLoop(benchmark::State& state) {
    GlScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no display");
        return;
    }
    auto tiles = SpriteCollection::Load("tiles");
    const std::vector<Sprite*> sprites = MakeSprites(kSprites, tiles);
    std::vector<Matrix4x4> matrices;
    for (Sprite* sprite : sprites)
        matrices.push_back(sprite->transform().localToWorldMatrix());
    const SpriteDefinition& def = tiles->definition(0);
    std::vector<Vertex> vertices(static_cast<std::size_t>(kSprites) * 4);
    for (auto _ : state) {
        for (std::size_t i = 0; i < matrices.size(); ++i)
            WriteQuad(&vertices[i * 4], matrices[i], {-29.0f, -29.0f, 58.0f, 58.0f}, def.uv,
                      Color32{255, 255, 255, 255});
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareSpriteVertexLoop)->Unit(benchmark::kMicrosecond);

// Collect, sort, batch and submit 10,000 sprites (CPU time of the frame's build and submit).
void BM_SubmitSprites(benchmark::State& state) {
    GlScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no display");
        return;
    }
    auto tiles = SpriteCollection::Load("tiles");
    MakeSprites(kSprites, tiles);
    for (auto _ : state) {
        scene.renderer().Render(scene.device());
        state.PauseTiming();
        glFinish();  // the driver's rasterizing is not the frame's CPU cost
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = scene.device().drawCalls();
}
BENCHMARK(BM_SubmitSprites)->Unit(benchmark::kMicrosecond);

// The same frame on the null device: the engine's own build cost, without the driver's vertex
// processing (llvmpipe shades vertices on the calling thread inside the draw call).
void BM_SubmitSpritesNullDevice(benchmark::State& state) {
    HeadlessRuntime engine;
    AddCamera();
    MakeSprites(kSprites, SpriteCollection::Load("tiles"));
    SceneRenderer renderer;
    for (auto _ : state)
        renderer.Render(GraphicsDevice::Current());
    state.counters["draw_calls"] = GraphicsDevice::Current().drawCalls();
}
BENCHMARK(BM_SubmitSpritesNullDevice)->Unit(benchmark::kMicrosecond);

// The same frame when every sprite moved since the last one (the moves are not timed): each
// sprite writes its quad again instead of reusing it.
void BM_SubmitMovingSpritesNullDevice(benchmark::State& state) {
    HeadlessRuntime engine;
    AddCamera();
    const std::vector<Sprite*> sprites = MakeSprites(kSprites, SpriteCollection::Load("tiles"));
    SceneRenderer renderer;
    float shift = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        shift = shift > 0.0f ? 0.0f : 1.0f;
        for (Sprite* sprite : sprites)
            sprite->transform().Translate({shift > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f});
        state.ResumeTiming();
        renderer.Render(GraphicsDevice::Current());
    }
    state.counters["draw_calls"] = GraphicsDevice::Current().drawCalls();
}
BENCHMARK(BM_SubmitMovingSpritesNullDevice)->Unit(benchmark::kMicrosecond);

// A level-like scene: a 60x60 tile map, 400 sprites and 20 text labels, drawn and finished
// each frame.
void BM_LevelFrame(benchmark::State& state) {
    GlScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no display");
        return;
    }
    auto tiles = SpriteCollection::Load("tiles");
    GameObject* mapObject = GameObject::Create("Map");
    mapObject->transform().SetPosition({-1740.0f, -1740.0f, 5.0f});
    auto* map = mapObject->AddComponent<TileMap>();
    map->SetCollection(tiles);
    map->Resize(60, 60, 1);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            map->SetTile(x, y, 0, (x * 7 + y * 3) % tiles->spriteCount());
    map->Build();
    MakeSprites(400, SpriteCollection::Load("player"));
    auto font = Font::FromFile(kSans, "DejaVuSans");
    for (int i = 0; i < 20; ++i) {
        auto* label = GameObject::Create("Label")->AddComponent<Text>();
        label->SetFont(font);
        label->SetFontSize(24);
        label->rectTransform().SetSizeDelta({400.0f, 40.0f});
        label->transform().SetPosition(
            {-600.0f + (i % 4) * 300.0f, 300.0f - (i / 4) * 60.0f, -1.0f});
        label->SetText("Score " + std::to_string(i * 1234) + "  Time 01:23");
    }
    for (auto _ : state) {
        scene.renderer().Render(scene.device());
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = scene.device().drawCalls();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TileMapBuild(benchmark::State& state) {
    HeadlessRuntime engine;
    auto tiles = SpriteCollection::Load("tiles");
    auto* map = GameObject::Create("Map")->AddComponent<TileMap>();
    map->SetCollection(tiles);
    const auto side = static_cast<int>(state.range(0));
    map->Resize(side, side, 1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            map->SetTile(x, y, 0, (x + y) % tiles->spriteCount());
    for (auto _ : state)
        map->Build();
}
// Lay out a 200-character label again (its glyphs already in the atlas).
void BM_TextRebuild(benchmark::State& state) {
    HeadlessRuntime engine;
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    label->SetFont(Font::FromFile(kSans, "DejaVuSans"));
    label->SetFontSize(24);
    label->rectTransform().SetSizeDelta({800.0f, 200.0f});
    std::string text;
    while (text.size() < 200)
        text += "The quick brown fox jumps over the lazy dog. ";
    text.resize(200);
    label->SetText(text);
    label->Rebuild();
    for (auto _ : state) {
        label->Rebuild();
        benchmark::DoNotOptimize(label->mesh().vertexCount());
    }
}
BENCHMARK(BM_TextRebuild)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TileMapBuild)->Arg(60)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
