/*
 * Tests the sprite layer on the generated starter collections: lookups by name, the size and look
 * of drawn sprites, chunked tile maps, frame animation, and the loading of atlas indexes and PNG
 * images. The fixture loads two collections for each test; the tests build game objects on them
 * and read back bounds, recorded vertices, meshes or captured log lines. The loading tests write
 * broken files to a temporary folder and check that the loader gives null and logs the reason, for
 * images also within a memory limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Resources.h"
#include "engine/sprite/SlicedSprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnimator.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/TileMap.h"
#include "engine/util/Debug.h"
#include "support/EngineTest.h"
#include "support/RecordingDevice.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// The starter collections the atlas tool builds into the generated assets.
class SpriteKitTest : public EngineTest {
  public:
    // Public because a lambda in a test body reaches tiles_ through a SpriteKitTest reference,
    // which protected access would refuse to the derived test class.
    std::shared_ptr<SpriteCollection> tiles_ = SpriteCollection::Load("tiles");
    std::shared_ptr<SpriteCollection> player_ = SpriteCollection::Load("player");
};

TEST_F(SpriteKitTest, CollectionsIndexTheirSpritesByName) {
    ASSERT_NE(tiles_, nullptr);
    ASSERT_NE(player_, nullptr);
    // The fallback of -1 tells a missing name from the first sprite, whose id is 0.
    const int ground = tiles_->GetSpriteIdByName("ground", -1);
    ASSERT_GE(ground, 0);
    const SpriteDefinition& sprite = tiles_->definition(ground);
    EXPECT_EQ(sprite.pixelSize, Vector2(140.0f, 140.0f));
    EXPECT_FLOAT_EQ(sprite.uv.width * tiles_->texture()->width(), 140.0f);
    EXPECT_EQ(tiles_->GetSpriteIdByName("no such tile"), 0) << "the default is the first sprite";
    EXPECT_EQ(tiles_->GetSpriteIdByName("no such tile", 7), 7);
    EXPECT_EQ(player_->definition(player_->GetSpriteIdByName("run_0")).pivot, Vector2(0.5f, 0.0f));
    EXPECT_THROW(tiles_->definition(tiles_->spriteCount()), IndexOutOfRangeException);
    EXPECT_EQ(tiles_->material()->mainTexture(), tiles_->texture());
}

TEST_F(SpriteKitTest, AMissingSpriteNameLogsAndKeepsTheOldLook) {
    auto* sprite = GameObject::Create("hero")->AddComponent<Sprite>();
    sprite->SetSprite(player_, player_->GetSpriteIdByName("idle_0"));
    const int before = sprite->spriteId();
    LogCapture log;
    EXPECT_FALSE(sprite->SetSprite("idle_9"));
    EXPECT_EQ(sprite->spriteId(), before);
    EXPECT_TRUE(log.Contains(LogType::Error, "idle_9"));
    EXPECT_TRUE(sprite->SetSprite("run_2"));
    EXPECT_EQ(sprite->CurrentSprite()->name, "run_2");
}

TEST_F(SpriteKitTest, SpriteSizeFollowsTheTileScaleAndItsOwnMeshScale) {
    auto* sprite = GameObject::Create("hero")->AddComponent<Sprite>();
    sprite->SetSprite(player_, player_->GetSpriteIdByName("idle_0"));
    sprite->transform().SetPosition({100.0f, 0.0f, 0.0f});
    // 140 pixels are 58 units; the pivot is the bottom centre.
    Bounds box = sprite->bounds();
    // Half of the 58 units lie left of the pivot at x = 100, and 100 - 29 = 71.
    EXPECT_NEAR(box.min().x, 71.0f, 1e-3f);
    EXPECT_NEAR(box.max().y, 58.0f, 1e-3f);
    EXPECT_NEAR(box.min().y, 0.0f, 1e-3f);
    sprite->SetFlipX(true);
    // The minus sign mirrors the sprite but must not make the box negative: 2 x 58 = 116 units.
    sprite->SetScale({-2.0f, 1.0f, 1.0f});
    EXPECT_TRUE(sprite->FlipX());
    box = sprite->bounds();
    EXPECT_NEAR(box.size().x, 116.0f, 1e-3f);

    auto* panel = GameObject::Create("panel")->AddComponent<SlicedSprite>();
    panel->SetSprite(SpriteCollection::Load("ui"), 0);
    ASSERT_TRUE(panel->SetSprite("panel"));
    // Dimensions are in sprite pixels, not units: 280 x 58 / 140 = 116 and 70 x 58 / 140 = 29.
    panel->SetDimensions({280.0f, 70.0f});
    EXPECT_NEAR(panel->bounds().size().x, 116.0f, 1e-3f);
    EXPECT_NEAR(panel->bounds().size().y, 29.0f, 1e-3f);
}

// One way to alter a sprite's look. The same function is applied to a sprite already drawn and to
// one not yet drawn, so it must lead to the same state on both.
struct LookChange {
    const char* what;
    std::function<void(Sprite&, Transform& parent, SpriteKitTest&)> apply;
};

// Compares in order and without tolerance, which works because both lists come from the same
// arithmetic on the same inputs.
bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Vertex& p = a[i];
        const Vertex& q = b[i];
        if (p.x != q.x || p.y != q.y || p.z != q.z || p.u != q.u || p.v != q.v ||
            p.color != q.color)
            return false;
    }
    return true;
}

// Sprites keep last frame's quads while nothing changed: whatever changes, the next frame
// draws what a sprite never drawn before, set up the same way, draws.
TEST_F(SpriteKitTest, ASpriteDrawnAgainShowsEveryChangeSinceItsLastFrame) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform().SetPosition({0.0f, 0.0f, -100.0f});
    eye->AddComponent<Camera>()->SetOrthographicSize(450.0f);
    SceneRenderer renderer;
    RecordingDevice device;
    const std::vector<LookChange> changes = {
        {"moved",
         [](Sprite& s, Transform&, SpriteKitTest&) {
             s.transform().SetLocalPosition({30.0f, 20.0f, 0.0f});
         }},
        {"parent moved",
         [](Sprite&, Transform& p, SpriteKitTest&) {
             p.SetPosition({5.0f, -5.0f, 1.0f});
         }},
        {"parent turned",
         [](Sprite&, Transform& p, SpriteKitTest&) {
             p.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
         }},
        {"coloured", [](Sprite& s, Transform&, SpriteKitTest&) { s.SetColor(Color::red); }},
        {"another sprite by name",
         [](Sprite& s, Transform&, SpriteKitTest&) { ASSERT_TRUE(s.SetSprite("run_2")); }},
        {"another collection",
         [](Sprite& s, Transform&, SpriteKitTest& t) { s.SetSprite(t.tiles_, 1); }},
        {"flipped", [](Sprite& s, Transform&, SpriteKitTest&) { s.SetFlipY(true); }},
        {"scaled",
         [](Sprite& s, Transform&, SpriteKitTest&) {
             s.SetScale({2.0f, 1.0f, 1.0f});
         }},
    };
    // Builds the scene the cases share, a sprite under a parent. A change is applied before the
    // first draw, which gives the reference look; null leaves the sprite plain.
    auto make = [&](const LookChange* change) {
        GameObject* parent = GameObject::Create("parent");
        auto* sprite = GameObject::Create("hero")->AddComponent<Sprite>();
        sprite->transform().SetParent(&parent->transform());
        sprite->transform().SetLocalPosition({10.0f, 20.0f, 0.0f});
        sprite->SetSprite(player_, player_->GetSpriteIdByName("idle_0"));
        if (change != nullptr) change->apply(*sprite, parent->transform(), *this);
        return std::pair{sprite, parent};
    };
    auto draw = [&] {
        renderer.Render(device);
        return device.TakeVerticesDrawn();
    };
    for (const LookChange& change : changes) {
        auto [sprite, parent] = make(nullptr);
        const std::vector<Vertex> before = draw();
        // One quad as two triangles gives 6 vertices. More would mean that a sprite of an earlier
        // case is still drawn.
        ASSERT_EQ(before.size(), 6u) << change.what;
        change.apply(*sprite, parent->transform(), *this);
        const std::vector<Vertex> after = draw();
        // A change without visible effect would pass the comparison below even with stale quads,
        // so it is ruled out here.
        EXPECT_FALSE(SameVertices(after, before)) << change.what;
        // Switched off so that the next draw holds the fresh sprite alone, 6 vertices and not 12.
        sprite->gameObject().SetActive(false);

        auto [fresh, freshParent] = make(&change);
        EXPECT_TRUE(SameVertices(after, draw())) << change.what;
        fresh->gameObject().SetActive(false);
    }
}

TEST_F(SpriteKitTest, TileMapBuildsChunkMeshesOnceAndReusesThemOnRebuild) {
    GameObject* object = GameObject::Create("map");
    auto* map = object->AddComponent<TileMap>();
    map->SetCollection(tiles_);
    map->Resize(40, 33, 2);
    LogCapture log;
    const int unknown = tiles_->GetSpriteIdByName("not a tile");  // id 0, quietly
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    for (int x = 0; x < 40; ++x)
        map->SetTile(x, 0, 0, tiles_->GetSpriteIdByName("ground"));
    // Id 0 is a real tile; it is -1 that marks an empty cell, as the two reads below show.
    map->SetTile(39, 32, 1, unknown);
    EXPECT_EQ(map->GetTile(39, 32, 1), 0);
    EXPECT_EQ(map->GetTile(5, 5, 0), -1);
    EXPECT_THROW(map->SetTile(40, 0, 0, 1), IndexOutOfRangeException);
    EXPECT_THROW(map->Resize(-1, 3, 1), ArgumentOutOfRangeException);

    map->Build();
    // Row 0 spans chunks (0,0) and (1,0) of layer 0; the single tile is chunk (1,1) of layer 1.
    std::vector<GameObject*> chunks = map->chunkObjects();
    ASSERT_EQ(chunks.size(), 3u);
    int quads = 0;
    for (GameObject* chunk : chunks) {
        EXPECT_EQ(chunk->transform().parent(), &object->transform());
        EXPECT_NE(chunk->GetComponent<MeshRenderer>(), nullptr);
        // Each tile is a quad with four vertices of its own, so 40 tiles in row 0 and one on layer
        // 1 make 41.
        quads += chunk->GetComponent<MeshFilter>()->sharedMesh()->vertexCount() / 4;
    }
    EXPECT_EQ(quads, 41);
    const Mesh* first = chunks[0]->GetComponent<MeshFilter>()->sharedMesh().get();

    map->SetTile(39, 32, 1, -1);
    map->Build();
    chunks = map->chunkObjects();
    // The list drops the emptied chunk as soon as Build returns, but the child count is read only
    // after a frame has run, when the object itself is gone.
    EXPECT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0]->GetComponent<MeshFilter>()->sharedMesh().get(), first) << "reused";
    StepFrames(1);
    EXPECT_EQ(object->transform().childCount(), 2) << "the emptied chunk is destroyed";
}

TEST_F(SpriteKitTest, AnimatorStepsFramesAtTheClipRateAndWraps) {
    GameObject* object = GameObject::Create("hero");
    auto* sprite = object->AddComponent<Sprite>();
    sprite->SetSprite(player_, 0);
    auto* animator = object->AddComponent<SpriteAnimator>();
    // A frame step lasts 0.02 s here, so the rates 10, 25 and 50 advance one clip frame in 5, 2
    // and 1 steps.
    animator->AddClip({"run", {"run_0", "run_1", "run_2", "run_3"}, 10.0f, SpriteWrapMode::Loop});
    animator->AddClip({"jump", {"jump_0", "idle_0"}, 25.0f, SpriteWrapMode::Once});
    animator->AddClip({"bounce", {"run_0", "run_1", "run_2"}, 50.0f, SpriteWrapMode::PingPong});

    animator->Play("run");
    EXPECT_EQ(sprite->CurrentSprite()->name, "run_0");
    EXPECT_TRUE(animator->IsPlaying("run"));
    StepFrames(5);  // 0.1 s at 10 fps: one frame on
    EXPECT_EQ(sprite->CurrentSprite()->name, "run_1");
    StepFrames(15);  // 0.4 s in total: around to the first again
    EXPECT_EQ(sprite->CurrentSprite()->name, "run_0");
    animator->Play("run");
    EXPECT_EQ(animator->CurrentFrame(), 0) << "the playing clip goes on, it does not restart";

    animator->SetClipFps(0.0f);
    EXPECT_FLOAT_EQ(animator->ClipFps(), 10.0f) << "0 means the clip's own rate";
    // With a start time, Play does move the running clip: 0.25 s x 20 fps = 5, and 5 mod 4 = 1
    // shows run_1 at once, without a step.
    animator->Play("run", 0.25f, 20.0f);  // frame 5 of a 4-frame loop
    EXPECT_EQ(sprite->CurrentSprite()->name, "run_1");
    EXPECT_FLOAT_EQ(animator->ClipFps(), 20.0f);

    animator->Play("jump");
    // 10 steps are 0.2 s, or 5 frames at 25 fps, well past the end of a two-frame clip.
    StepFrames(10);
    EXPECT_EQ(sprite->CurrentSprite()->name, "idle_0");
    EXPECT_FALSE(animator->Playing()) << "a once clip stops on its last frame";

    animator->Play("bounce");
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        StepFrames(1);
        // The last character of the name is the frame's digit. Each step moves one frame, so from
        // 0 the clip shows 1, 2, 1, 0, 1, and the end frames are not shown twice.
        seen += sprite->CurrentSprite()->name.back();
    }
    EXPECT_EQ(seen, "12101");

    LogCapture log;
    animator->Play("fly");
    EXPECT_TRUE(log.Contains(LogType::Error, "fly"));
    EXPECT_TRUE(animator->IsPlaying("bounce"));
}

TEST_F(SpriteKitTest, MalformedIndexFilesAreRefusedNamingTheFile) {
    TempDirectory folder;
    // A copy of a real 256 x 256 atlas lies beside the index, so a case fails for its text and not
    // for a missing image.
    const std::string atlas = Resources::generatedAssetsRoot() + "/sprites/ui.atlas.png";
    std::filesystem::copy_file(atlas, folder.path() / "a.atlas.png");
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text is paired with a part of the message it must give. The sprite at x 200 with width
    // 100 reaches 300, past the edge at 256.
    const Case cases[] = {
        {"sprite x 0 0 1 1 0 0 0 0 0 0\n", "before the atlas"},
        {"atlas 2 a.atlas.png 256 256\n", "atlas 1"},
        {"atlas 1 ../a.atlas.png 256 256\n", "beside the index"},
        {"atlas 1 a.atlas.png 512 256\n", "not 512x256"},
        {"atlas 1 a.atlas.png 256 256\nsprite x 200 0 100 10 0 0 0 0 0 0\n", "outside the atlas"},
        {"atlas 1 a.atlas.png 256 256\nsprite x 0 0 ten 10 0 0 0 0 0 0\n", "10 numbers"},
        {"atlas 1 a.atlas.png 256 256\nframe x\n", "unknown record"},
        {"", "no atlas line"},
    };
    for (const Case& c : cases) {
        const std::string path = (folder.path() / "bad.atlas").string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // ReadIndex opens the file. Opening it also truncates what the previous case wrote.
        std::ofstream(path) << c.text;
        LogCapture log;
        EXPECT_EQ(SpriteCollection::ReadIndex(path, "bad"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(LogType::Error, path)) << c.text;
        EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.text;
    }
}

// A PNG of an 8x4 image whose pixel data inflates to `inflated` zero bytes: a deflate stream of
// fixed codes, a literal 0 and then copies of 258 bytes from 1 back.
std::string DeflateBombPng(std::size_t inflated) {
    std::string stream = "\x78\x01";
    std::uint32_t bits = 0;
    int count = 0;
    // Collects bits and moves them out as whole bytes. At most 7 bits wait between calls and a
    // call here adds at most 7, so the 32-bit buffer cannot overflow.
    const auto put = [&](std::uint32_t value, int n) {  // LSB first
        bits |= value << count;
        count += n;
        while (count >= 8) {
            stream += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    const auto code = [&](std::uint32_t value, int n) {  // Huffman codes go MSB first
        for (int i = n - 1; i >= 0; --i)
            put((value >> i) & 1, 1);
    };
    put(1, 1);      // the last block
    put(1, 2);      // of fixed codes
    code(0x30, 8);  // literal 0
    // Each turn spends 13 bits on 258 bytes of output. The loop stops when one more copy would
    // pass the target: for 1000 the output is 1 + 3 x 258 = 775 bytes.
    for (std::size_t done = 1; done + 258 <= inflated; done += 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);  // end of block
    // Zero bits push out the last partial byte: with one bit waiting, 1 + 7 = 8 just completes it.
    put(0, 7);
    stream += std::string(4, '\0');  // the checksum, which the decoder skips
    const auto be32 = [](std::size_t value) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
        return out;
    };
    // The length counts the data alone, without the type or the four zero bytes that stand in the
    // place of the CRC.
    const auto chunk = [&](const char* type, const std::string& data) {
        return be32(data.size()) + type + data + std::string(4, '\0');
    };
    // The IHDR string needs its explicit length of 5, as a plain literal would end at its first
    // zero byte. It asks for 8-bit RGBA, so 8 x 4 pixels take 128 bytes.
    return "\x89PNG\r\n\x1a\n" +
           chunk("IHDR", be32(8) + be32(4) + std::string("\x08\x06\0\0\0", 5)) +
           chunk("IDAT", stream) + chunk("IEND", "");
}

// The peak resident memory in bytes since the last ResetPeakMemory.
std::size_t PeakMemory() {
    // Linux gives the peak on the VmHWM line in kB, hence the factor 1024. stoul skips the blanks
    // before the number and stops at the unit. Without such a line the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    }
    return 0;
}

// Writing 5 resets the peak to what is resident now. The flush comes first because a write still
// in the buffer could not yet show its failure.
bool ResetPeakMemory() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

TEST_F(SpriteKitTest, AtlasImagesAreDecodedOnlyAsPngFilesWithinTheTextureBound) {
    TempDirectory folder;
    // A TGA header alone, which stb would take for a 64x64 image of nothing.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 64;
    tga[14] = 64;
    tga[16] = 32;
    // The header below contains zero bytes, so its parts are built with explicit lengths; 0x7530
    // is 30000 and 0x10 is 16.
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // A PNG header claiming 30000x16 pixels, with no pixels.
    const std::string wide = signature + std::string("\0\0\0\x0dIHDR\0\0\x75\x30\0\0\0\x10", 16) +
                             std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    struct Case {
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {tga, "cannot be read as a PNG"},
        {"", "cannot be read as a PNG"},
        {signature + "garbage", "cannot be read as a PNG"},
        {wide, "is 30000x16, larger than 16384 a side"},
        // 256 MiB of pixel data for 128 bytes of image, in a file of 420 KiB.
        {DeflateBombPng(std::size_t{256} << 20), "cannot be read: outofmem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string path = (folder.path() / "image.png").string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        LogCapture log;
        // Reset for each case, so the peak of an earlier one, or of building the test data, does
        // not hide what this load uses.
        ASSERT_TRUE(ResetPeakMemory());
        const std::size_t before = PeakMemory();
        EXPECT_EQ(Texture2D::LoadPng(path, "image"), nullptr);
        // The peak cannot fall between the two readings, so the unsigned difference does not wrap.
        // 16 MiB is far below the 256 MiB of the last case, so unpacking all of it would fail
        // here.
        EXPECT_LT(PeakMemory() - before, std::size_t{16} << 20);
        EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    }
}

}  // namespace
}  // namespace engine
