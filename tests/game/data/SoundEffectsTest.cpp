/*
 * Checks how SoundEffects starts clips, mainly that one clip starts at most once in a frame, by
 * measuring the loudness of the recorded output. Copies of a tone that sound in phase add up, so
 * two copies have twice the RMS of one, and the ratio of two time windows tells how many copies
 * played. Stepping frames both advances the sound and clears the per-frame marks.
 */
#include "game/data/SoundEffects.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/sprite/SpriteCollection.h"
#include "tests/framework/sound/SoundManagerFixture.h"

namespace game {
namespace {

class SoundEffectsTest : public orvo::testing::SoundManagerFixture {
  protected:
    // Return the loudness of what played between two times.
    double Rms(double from, double to) {
        return engine::WaveSpan(Played().left, 44100, from, to).Rms();
    }
};

// A 500 Hz tone repeats every 0.02 s, one frame: a copy started a frame later adds in phase.
constexpr double kHertz = 500.0;

TEST_F(SoundEffectsTest, AClipStartsOnceAFrameHoweverOftenItIsAsked) {
    const auto tone = orvo::testing::Tone("tone", kHertz, 0.4);
    for (int i = 0; i < 3; ++i)
        SoundEffects::PlayOnce(tone);
    EXPECT_TRUE(SoundEffects::PlayedThisFrame(tone));
    StepFrames(1);
    EXPECT_FALSE(SoundEffects::PlayedThisFrame(tone)) << "cleared at the end of the frame";
    SoundEffects::PlayOnce(tone);
    SoundEffects::PlayOnce(tone);
    // The first copy plays from 0 to 0.4 s and the second from 0.02 to 0.42 s. Stepping on to 0.52
    // s leaves silence before the single reference copy.
    StepSeconds(0.5);
    // One request alone, for the level of one copy.
    SoundEffects::PlayOnce(tone);
    StepSeconds(0.5);

    // The assertion keeps the ratios below from dividing by near silence. The first window lies
    // inside frame one, the second where both copies overlap.
    const double one = Rms(0.55, 0.85);
    ASSERT_GT(one, 0.05);
    EXPECT_NEAR(Rms(0.002, 0.018) / one, 1.0, 0.05) << "three requests played one copy";
    EXPECT_NEAR(Rms(0.03, 0.3) / one, 2.0, 0.1) << "the next frame's request played again";
}

TEST_F(SoundEffectsTest, DifferentClipsInOneFrameBothPlayAndNullPlaysNothing) {
    const auto a = orvo::testing::Tone("a", kHertz, 0.3);
    const auto b = orvo::testing::Tone("b", kHertz, 0.3);
    SoundEffects::PlayOnce(nullptr);
    EXPECT_FALSE(SoundEffects::PlayedThisFrame(nullptr));
    SoundEffects::PlayOnce(a);
    SoundEffects::PlayOnce(b);
    EXPECT_TRUE(SoundEffects::PlayedThisFrame(a));
    EXPECT_TRUE(SoundEffects::PlayedThisFrame(b));
    StepSeconds(0.4);
    // Clip a alone, from 0.4 s on, gives the level of one copy to compare with.
    SoundEffects::PlayOnce(a);
    StepSeconds(0.4);
    EXPECT_NEAR(Rms(0.01, 0.2) / Rms(0.41, 0.6), 2.0, 0.1) << "both played at once";
}

// Clearing the marks must not depend on a coroutine of the manager, or a clip would stay blocked
// after they are stopped.
TEST_F(SoundEffectsTest, TheFlagsAreClearedEvenWhenTheManagersCoroutinesStop) {
    const auto tone = orvo::testing::Tone("tone", kHertz, 0.1);
    SoundEffects::PlayOnce(tone);
    manager_->StopAllCoroutines();
    StepFrames(1);
    EXPECT_FALSE(SoundEffects::PlayedThisFrame(tone));
}

TEST_F(SoundEffectsTest, WithoutASoundManagerNothingPlaysOrIsMarked) {
    const auto tone = orvo::testing::Tone("tone", kHertz, 0.1);
    engine::Object::DestroyImmediate(&manager_->gameObject());
    SoundEffects::PlayOnce(tone);
    EXPECT_FALSE(SoundEffects::PlayedThisFrame(tone));
}

TEST_F(SoundEffectsTest, ClipsAndSpriteSetsLoadByPathAndMissingOnesAreNull) {
    EXPECT_NE(SoundEffects::LoadClip("audio/coin"), nullptr);
    EXPECT_EQ(SoundEffects::LoadClip("audio/no-such-clip"), nullptr);
    const auto special = SoundEffects::GetSpriteSetA();
    const auto ordinary = SoundEffects::GetSpriteSetB();
    ASSERT_NE(special, nullptr);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_NE(special, ordinary);
    for (int n = 1; n <= 11; ++n) {
        // The fallback id -1 marks a missing name, so 0 and above means that the sprite exists.
        EXPECT_GE(special->GetSpriteIdByName("special-" + std::to_string(n), -1), 0) << n;
    }
}

}  // namespace
}  // namespace game
