/*
 * Exercises asset lookup through its static interface: assets registered in code, files found
 * under the assets root by a path without extension, and the fallback to a generated folder. The
 * fixture points the root at a temporary folder and puts the old one back. Registrations and
 * loaders are static too, so the tests take back those they add. Repeated loads share one cached
 * object until nobody holds it and unused assets are unloaded, so some tests drop their pointer
 * before loading again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "engine/resource/ScriptableObject.h"
#include "engine/resource/TextAsset.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct SettingsBase : ScriptableObject {
    std::string appId;
};
struct DesktopSettings : SettingsBase {};

class ResourcesTest : public EngineTest {
  protected:
    ResourcesTest() {
        fs::create_directories(root_ / "levels");
        previousRoot_ = Resources::assetsRoot();
        Resources::SetAssetsRoot(root_.string());
    }
    ~ResourcesTest() override { Resources::SetAssetsRoot(previousRoot_); }
    void WriteFile(const std::string& relative, const std::string& contents) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the contents are in the file before the next load.
        std::ofstream(root_ / relative, std::ios::binary) << contents;
    }

    TempDirectory temp_{"blocktime-resources"};
    // Bound through temp_, which must stay declared above it because members are initialised in
    // declaration order.
    const fs::path& root_ = temp_.path();
    std::string previousRoot_;
};

TEST_F(ResourcesTest, RegisteredPrefabLoadsAndInstantiates) {
    Resources::RegisterPrefab("prefabs/Host", [](GameObject& root) {
        GameObject::Create("camera")->transform().SetParent(&root.transform());
    });
    auto prefab = Resources::Load<Prefab>("prefabs/Host");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->name(), "Host");
    GameObject* host = Object::Instantiate(*prefab);
    EXPECT_EQ(host->name(), "Host");
    EXPECT_NE(host->transform().Find("camera"), nullptr);
    EXPECT_EQ(Resources::Load<Prefab>("prefabs/Host"), prefab);
    // Asking for a registered path as the wrong type gives null; it neither throws nor converts.
    EXPECT_EQ(Resources::Load<TextAsset>("prefabs/Host"), nullptr);
    Resources::Unregister("prefabs/Host");
    EXPECT_EQ(Resources::Load<Prefab>("prefabs/Host"), nullptr);
}

TEST_F(ResourcesTest, DataAssetLoadsAsItsBaseClass) {
    Resources::Register("settings/Framework", [] {
        auto settings = ScriptableObject::CreateInstance<DesktopSettings>();
        settings->appId = "io.blocktime";
        return settings;
    });
    auto settings = Resources::Load<SettingsBase>("settings/Framework");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->appId, "io.blocktime");
    // The object behind the base pointer is still the derived one that the factory made.
    EXPECT_NE(std::dynamic_pointer_cast<DesktopSettings>(settings), nullptr);
    Resources::Unregister("settings/Framework");
}

TEST_F(ResourcesTest, FilesLoadByPathWithoutExtension) {
    WriteFile("levels/one.xml", "<level/>");
    // The length is passed because the literal begins with a zero byte, where a constructor
    // without a length would stop.
    WriteFile("levels/two.bin", std::string("\0\x01\x02", 3));
    // Begins with "one" as well, so a lookup that matched only the start of the file name could
    // pick it.
    WriteFile("levels/one-more.txt", "not this one");
    auto one = Resources::Load<TextAsset>("levels/one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->text(), "<level/>");
    EXPECT_EQ(one->name(), "one");
    EXPECT_EQ(Resources::Load<TextAsset>("levels/two")->bytes(), std::string_view("\0\x01\x02", 3));
    EXPECT_TRUE(Resources::Exists("levels/one"));
    EXPECT_FALSE(Resources::Exists("levels/three"));
    EXPECT_EQ(Resources::Load<TextAsset>("levels/three"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("levels"), nullptr);  // a folder is no asset
}

TEST_F(ResourcesTest, GeneratedAssetsAreFoundAfterTheSourceFolder) {
    TempDirectory generated{"blocktime-generated"};
    const std::string previousGenerated = Resources::generatedAssetsRoot();
    Resources::SetGeneratedAssetsRoot(generated.path().string());
    fs::create_directories(generated.path() / "levels");
    std::ofstream(generated.path() / "levels/atlas.png", std::ios::binary) << "generated";
    // Stands in both folders, so the load below shows which one wins.
    std::ofstream(generated.path() / "levels/one.xml", std::ios::binary) << "generated";
    WriteFile("levels/one.xml", "source");

    EXPECT_EQ(Resources::Load<TextAsset>("levels/atlas")->text(), "generated");
    EXPECT_EQ(Resources::Load<TextAsset>("levels/one")->text(), "source");
    EXPECT_TRUE(Resources::Exists("levels/atlas"));
    Resources::SetGeneratedAssetsRoot("");
    EXPECT_FALSE(Resources::Exists("levels/atlas"));
    Resources::SetGeneratedAssetsRoot(previousGenerated);
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    LogCapture log;
    // This file does exist in the root, so "./secret" and "levels/../secret" would reach it if
    // they were resolved. Null therefore means the path was refused, not that the file was absent.
    WriteFile("secret.txt", "secret");
    const char* paths[] = {
        "../secret", "/etc/passwd", "levels/../secret", "levels//one", "./secret", "levels\\one",
        ""};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_FALSE(Resources::Exists(path));
    }
    // Seven paths make fourteen calls, yet seven errors are expected: a bad path is not logged by
    // both Load and Exists.
    EXPECT_EQ(log.Count(LogType::Error, "is not valid"), 7);
    EXPECT_EQ(Resources::Load<TextAsset>(std::string(2000, 'a')), nullptr);
    EXPECT_THROW(Resources::RegisterText("../x", "y"), ArgumentException);
}

TEST_F(ResourcesTest, LoadedAssetsAreSharedUntilUnusedAndUnloaded) {
    WriteFile("levels/one.xml", "first");
    auto held = Resources::Load<TextAsset>("levels/one");
    // The file changes on disk while the first asset is held, so getting the same pointer back
    // proves the load did not read it again.
    WriteFile("levels/one.xml", "second");
    EXPECT_EQ(Resources::Load<TextAsset>("levels/one"), held);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<TextAsset>("levels/one"), held);  // still held here
    // With the last outside pointer gone the next unload may drop the asset, and the load after it
    // reads "second".
    held.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<TextAsset>("levels/one")->text(), "second");
}

TEST_F(ResourcesTest, FileLoadersReadTheirExtensionAndFailuresGiveNull) {
    LogCapture log;
    struct Clip : Object {
        explicit Clip(std::string name) : Object(std::move(name)) {}
    };
    Resources::RegisterFileLoader("wav", [](const std::string&, const std::string& name) {
        return std::make_shared<Clip>(name);
    });
    Resources::RegisterFileLoader(
        "bad", [](const std::string&, const std::string&) -> std::shared_ptr<Object> {
            throw FormatException("bad header");
        });
    WriteFile("levels/jump.wav", "RIFF");
    WriteFile("levels/broken.bad", "??");
    auto clip = Resources::Load<Clip>("levels/jump");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "jump");
    // The extension's loader decides what the asset is, so a wav file is no longer available as
    // text.
    EXPECT_EQ(Resources::Load<TextAsset>("levels/jump"), nullptr);
    EXPECT_EQ(Resources::Load<Object>("levels/broken"), nullptr);
    // A thrown engine exception is logged with its own message, and the load gives null.
    EXPECT_EQ(log.Count(LogType::Exception, "bad header"), 1);
    Resources::RegisterFileLoader(
        "odd", [](const std::string&, const std::string&) -> std::shared_ptr<Object> { throw 1; });
    // This loader throws an int, which carries no message, so the error names the asset path
    // instead.
    WriteFile("levels/strange.odd", "??");
    EXPECT_EQ(Resources::Load<Object>("levels/strange"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "'levels/strange' failed to load"), 1);

    // Registering no loader takes the extension's loader away: its files read as text again.
    Resources::RegisterFileLoader("wav", nullptr);
    // The cached Clip has to go first. While it stayed loaded, asking for text would give null as
    // it did above.
    clip.reset();
    Resources::UnloadUnusedAssets();
    const auto text = Resources::Load<TextAsset>("levels/jump");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "RIFF");
    Resources::RegisterFileLoader("bad", nullptr);
    Resources::RegisterFileLoader("odd", nullptr);
}

}  // namespace
}  // namespace engine
