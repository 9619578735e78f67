/*
 * Tests a settings store that has one current instance, caches its music and sound switches and
 * passes changes on to whatever a registered look-up returns. The instance, the look-up and
 * presentSoundManager are shared by the whole process, so the fixture sets them up and clears them
 * around each test. A typical test loads the store, changes a switch and compares the data, the
 * dirty flag and the calls the fake recorded.
 */
#include "framework/storage/PersistentSettings.h"

#include <gtest/gtest.h>

#include "engine/util/Exceptions.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

// Records calls as text, so one comparison covers which switch changed, in which direction and in
// what order.
struct FakeSoundManager final : SoundMuteTarget {
    std::vector<std::string> calls;
    void SetMusicMuted(bool muted) override { calls.push_back(muted ? "music muted" : "music on"); }
    void SetSoundMuted(bool muted) override { calls.push_back(muted ? "sound muted" : "sound on"); }
};
// Does not own its target, which is a local of the test that sets it.
FakeSoundManager* presentSoundManager = nullptr;
// Reads the pointer at each call, so a test can set it after SetUp has registered the look-up.
SoundMuteTarget* FindSoundManager() {
    return presentSoundManager;
}

class GameSave : public PersistentSettings {};
class OtherSave : public PersistentSettings {};

class PersistentSettingsTest : public testing::StorageFixture {
  protected:
    void SetUp() override {
        StorageFixture::SetUp();
        PersistentSettings::ResetCurrent();
        PersistentSettings::SetSoundMuteLookup(FindSoundManager);
    }
    void TearDown() override {
        // The fake was a local of the test body and is gone by now, so the look-up is removed
        // before the settings are reset.
        PersistentSettings::SetSoundMuteLookup(nullptr);
        presentSoundManager = nullptr;
        PersistentSettings::ResetCurrent();
        StorageFixture::TearDown();
    }
};

TEST_F(PersistentSettingsTest, GetSettingsCreatesOneCurrentInstance) {
    EXPECT_FALSE(PersistentSettings::HasCurrent());
    EXPECT_THROW(PersistentSettings::Current(), engine::NullReferenceException);
    GameSave& first = PersistentSettings::GetSettings<GameSave>();
    GameSave& second = PersistentSettings::GetSettings<GameSave>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&PersistentSettings::Current(), &first);
    // The instance can be asked for by its base type. Asking for a sibling type raises and does
    // not replace it.
    EXPECT_EQ(&PersistentSettings::GetSettings<PersistentSettings>(), &first);
    EXPECT_THROW(PersistentSettings::GetSettings<OtherSave>(), engine::InvalidCastException);
    EXPECT_EQ(first.Name(), PersistentSettings::kFileName);
}

TEST_F(PersistentSettingsTest, MusicAndSoundDefaultToOnAfterAnEmptyLoad) {
    auto& settings = PersistentSettings::GetSettings<PersistentSettings>();
    settings.Load();
    EXPECT_TRUE(settings.MusicEnabled());
    EXPECT_TRUE(settings.SoundEnabled());
    EXPECT_FALSE(settings.IsDirty());
}

TEST_F(PersistentSettingsTest, ASetterActsOnlyOnAChange) {
    FakeSoundManager sound;
    presentSoundManager = &sound;
    auto& settings = PersistentSettings::GetSettings<PersistentSettings>();
    settings.Load();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"music on", "sound on"}))
        << "a load hands the saved switches over";
    sound.calls.clear();

    // Music is on already, so the call must neither mark the store dirty nor reach the sound
    // manager.
    settings.SetMusicEnabled(true);
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_TRUE(sound.calls.empty());

    settings.SetMusicEnabled(false);
    settings.SetSoundEnabled(false);
    settings.SetSoundEnabled(true);
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"music muted", "sound muted", "sound on"}));
    // The defaults are the opposite of what is expected, so a missing key would fail these checks.
    EXPECT_FALSE(JsonObject::GetBool(settings.Data().get(), PersistentSettings::kMusicKey, true));
    EXPECT_TRUE(JsonObject::GetBool(settings.Data().get(), PersistentSettings::kSoundKey, false));

    settings.Save();
    PersistentSettings reread;
    reread.Load();
    EXPECT_FALSE(reread.MusicEnabled());
    EXPECT_TRUE(reread.SoundEnabled());
}

TEST_F(PersistentSettingsTest, WithoutASoundManagerTheSettingStillChanges) {
    auto& settings = PersistentSettings::GetSettings<PersistentSettings>();
    settings.Load();
    settings.SetMusicEnabled(false);  // the look-up finds nothing
    PersistentSettings::SetSoundMuteLookup(nullptr);
    settings.SetSoundEnabled(false);  // no look-up at all
    EXPECT_FALSE(settings.MusicEnabled());
    EXPECT_FALSE(settings.SoundEnabled());
    EXPECT_TRUE(settings.IsDirty());
}

TEST_F(PersistentSettingsTest, TheCacheOutlivesALoad) {
    auto& settings = PersistentSettings::GetSettings<PersistentSettings>();
    // This read fills the cache with the default, on. The later load brings the saved false into
    // Data(), but the getter goes on answering from the cache.
    EXPECT_TRUE(settings.MusicEnabled());  // read before any load
    PersistentSettings writer;
    writer.Load();
    writer.SetMusicEnabled(false);
    writer.Save();
    settings.Load();
    EXPECT_TRUE(settings.MusicEnabled());
    EXPECT_FALSE(JsonObject::GetBool(settings.Data().get(), PersistentSettings::kMusicKey, true));
}

}  // namespace
}  // namespace orvo
