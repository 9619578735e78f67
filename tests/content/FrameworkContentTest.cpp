/*
 * Starts a host from the content that RegisterFrameworkContent supplies and inspects the result:
 * the game object with its input and cameras, the platform settings and the sound manager. The
 * fixture brings the host up before each test body, so the tests reach these through static
 * accessors. The last test swaps the assets folder for a temporary one and clears the caches on
 * each write, since settings are shared static state.
 */
#include "content/FrameworkContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/FrameworkSettings.h"
#include "framework/core/Game.h"
#include "framework/core/InputSwitch.h"
#include "framework/core/PlatformSettings.h"
#include "framework/sound/SoundManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HostScope.h"
#include "tests/support/TempDirectory.h"

namespace content {
namespace {

class FrameworkContentTest : public engine::EngineTest {
  protected:
    // GoogleTest builds a new fixture for each test, so the host starts afresh every time; as a
    // member it is created after the EngineTest base and destroyed before it.
    orvo::testing::HostScope host_{[] { RegisterFrameworkContent(); }};
};

TEST_F(FrameworkContentTest, TheHostPrefabStartsARunningHostWithInput) {
    orvo::Game* game = orvo::Game::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->GetComponent<orvo::InputSwitch>(), nullptr);
    EXPECT_TRUE(game->IsInputEnabled());
    EXPECT_FALSE(orvo::Game::IsPaused());
    EXPECT_TRUE(orvo::FrameworkRoot::Instance()->IsInitialized());
}

TEST_F(FrameworkContentTest, TheHostHasAScreenCameraAndADialogCameraDrawnOverIt) {
    orvo::Game* game = orvo::Game::Instance();
    ASSERT_NE(game, nullptr);
    engine::Camera* screen = game->screenCamera.Get();
    engine::Camera* dialog = game->dialogCamera.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(screen, dialog);
    // The greater depth draws the dialog camera second, and its depth-only clear keeps the colours
    // the screen camera drew. A solid colour clear there would wipe the game behind a dialog.
    EXPECT_GT(dialog->depth(), screen->depth());
    EXPECT_EQ(screen->clearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(dialog->clearFlags(), engine::CameraClearFlags::Depth);
    EXPECT_EQ(screen->orthographicSize(), dialog->orthographicSize());
    // A dialog canvas at the dialog plane distance lies inside what the dialog camera draws.
    const float distance = static_cast<float>(orvo::Game::DialogPlaneDistance);
    EXPECT_LT(dialog->nearClipPlane(), distance);
    EXPECT_GT(dialog->farClipPlane(), 0.0f);
    // The point straight ahead of the camera at the dialog distance stands for the canvas centre.
    // Seeing it also covers the far plane, which the check above only requires to be positive.
    const engine::Vector3 centre =
        dialog->transform().position() + dialog->transform().forward() * distance;
    EXPECT_TRUE(dialog->Sees(centre, centre));
    EXPECT_EQ(screen->transform().parent(), &game->transform()) << "the cameras live on the host";
}

TEST_F(FrameworkContentTest, TheSettingsAssetIsTheDesktopPlatformSettings) {
    orvo::PlatformSettings& settings = orvo::FrameworkSettings::PlatformSettings();
    EXPECT_EQ(settings.appId, "io.blocktime");
    EXPECT_EQ(settings.notificationAction, "Play");
    EXPECT_TRUE(settings.handleMemoryWarnings);
    // Compares addresses, so both accessors must hand out the same object and not two equal
    // copies.
    EXPECT_EQ(&orvo::FrameworkSettings::Current(), &settings);
    EXPECT_FALSE(settings.GameServicesOptions().supportGameCenterGroups);
}

// The host carries the sound manager: the game's mixer with its four snapshots, each source on
// its own group, so the music sources cross-fade and the effects follow the sound volume.
TEST_F(FrameworkContentTest, TheHostCarriesTheSoundManagerWiredToTheGamesMixer) {
    orvo::Game* game = orvo::Game::Instance();
    ASSERT_NE(game, nullptr);
    orvo::SoundManager* sound = orvo::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().parent(), &game->transform()) << "it lives as long as the host";
    ASSERT_NE(sound->mixer, nullptr);
    EXPECT_EQ(sound->mixer,
              engine::Resources::Load<engine::AudioMixer>(orvo::SoundManager::MixerResourcePath));
    for (const auto* snapshot : {sound->snapshotA.get(), sound->snapshotB.get(),
                                 sound->dialogSnapshotA.get(), sound->dialogSnapshotB.get()})
        EXPECT_NE(snapshot, nullptr);
    struct Case {
        const engine::Handle<engine::AudioSource>& source;
        const char* group;
    };
    for (const Case& c :
         {Case{sound->musicSourceA, "MusicA"}, Case{sound->musicSourceB, "MusicB"},
          Case{sound->effectsSource, "Effects"}, Case{sound->secondEffectsSource, "Effects"}}) {
        SCOPED_TRACE(c.group);
        ASSERT_NE(c.source.Get(), nullptr);
        ASSERT_NE(c.source->outputAudioMixerGroup(), nullptr);
        EXPECT_EQ(c.source->outputAudioMixerGroup()->name(), c.group);
    }
    EXPECT_NE(sound->musicSourceA.Get(), sound->musicSourceB.Get());
    EXPECT_NE(sound->effectsSource.Get(), sound->secondEffectsSource.Get());
    // Each music snapshot silences the other source, and the effects sit outside the music.
    const auto level = [&](const char* group) {
        // Takes the first match, so the group name must exist in the mixer: an empty result would
        // make index 0 invalid.
        return sound->mixer->GroupLevel(sound->mixer->FindMatchingGroups(group)[0]->index());
    };
    // A zero transition time lets the new levels be read at once, without stepping frames.
    sound->snapshotA->TransitionTo(0.0f);
    EXPECT_EQ(level("MusicB"), -80.0f);
    EXPECT_EQ(level("MusicA"), 0.0f);
    // In this dialog snapshot B still plays but quieter: its level must fall strictly between -80
    // and 0, while A is silent.
    sound->dialogSnapshotB->TransitionTo(0.0f);
    EXPECT_EQ(level("MusicA"), -80.0f);
    EXPECT_LT(level("MusicB"), 0.0f);
    EXPECT_GT(level("MusicB"), -80.0f);
    sound->SetSoundVolume(0.5f);
    EXPECT_NEAR(level("Effects"), -30.0f, 1e-4f);
    EXPECT_EQ(level("Music"), 0.0f);
}

// The values live in a data file: another file gives other values, and a damaged one is the
// missing-asset error naming the path, never a half-read asset.
TEST_F(FrameworkContentTest, TheSettingsComeFromTheDataFileUnderTheAssetsFolder) {
    const std::string previousRoot = engine::Resources::assetsRoot();
    const engine::TempDirectory temp("blocktime-settings");
    const std::filesystem::path& root = temp.path();
    std::filesystem::create_directories(root / "Orvo");
    const auto write = [&](const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before both caches are dropped. Without the clearing, the next read could return the
        // settings from the previous write.
        std::ofstream(root / "Orvo" / "FrameworkSettings.settings") << text;
        engine::Resources::ClearCache();
        orvo::SettingsAsset::ClearCachedInstance();
    };
    engine::Resources::SetAssetsRoot(root.string());

    write(R"({"appId": "org.example", "gameServices": {"supportGameCenterGroups": true}})");
    orvo::PlatformSettings& settings = orvo::FrameworkSettings::PlatformSettings();
    EXPECT_EQ(settings.appId, "org.example");
    EXPECT_EQ(settings.notificationAction, "");
    EXPECT_TRUE(settings.GameServicesOptions().supportGameCenterGroups);
    EXPECT_TRUE(settings.handleMemoryWarnings) << "an absent key keeps the default";

    write(R"({"handleMemoryWarnings": false})");
    // Fetched again rather than read through settings, which refers to the object loaded before
    // the cached instance was cleared.
    EXPECT_FALSE(orvo::FrameworkSettings::PlatformSettings().handleMemoryWarnings);

    // Two kinds of damage: the first text stops in the middle of an object, the second is valid
    // JSON whose top level is an array instead of an object.
    for (const std::string damaged : {"{\"appId\": ", "[1, 2]"}) {
        write(damaged);
        engine::LogCapture log;
        EXPECT_THROW(orvo::SettingsAsset::Instance(), engine::EngineException) << damaged;
    }

    engine::Resources::SetAssetsRoot(previousRoot);
    engine::Resources::ClearCache();
}

}  // namespace
}  // namespace content
