/*
 * Checks animation curves at three levels: evaluating keys and wrap modes, editing the key list,
 * and reading the text form, first from a string and then from files through the resource loader.
 * The file test changes the shared assets root and puts it back at its end.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimationCurveAsset.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// As a tangent this marks a step: the segment holds its left key's value until the next key,
// whichever of its two ends carries the mark.
constexpr float kInf = AnimationCurve::kConstant;

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndWrapsOutsideTheKeys) {
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time;
        float value;
    };
    // The curve is 2 long and rises by 2 per unit. Looping takes 2.5 to 0.5, value 1, and -0.5 to
    // 1.5, value 3.
    AnimationCurve looped = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    looped.preWrapMode = WrapMode::Loop;
    looped.postWrapMode = WrapMode::Loop;
    // Ping-pong runs every second pass backwards: 2.5 becomes 1.5, value 3, while 4.5 is two
    // passes on and becomes 0.5, value 1.
    AnimationCurve pingPong = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    pingPong.preWrapMode = WrapMode::PingPong;
    pingPong.postWrapMode = WrapMode::PingPong;
    // Keys without tangents are flat, giving 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    const AnimationCurve flat({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)});
    // The out slope adds 2(t³ - 2t² + t), which is 0.28125 at 0.25; with the flat part's 0.15625
    // that makes 0.4375.
    const AnimationCurve slopes(
        {Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)});
    const AnimationCurve stepped(
        {Keyframe(0.0f, 1.0f, 0.0f, kInf), Keyframe(1.0f, 5.0f), Keyframe(2.0f, 9.0f, kInf, 0.0f)});
    for (const Case& c : {
             Case{"no keys", AnimationCurve(), 0.5f, 0.0f},
             Case{"one key", AnimationCurve({Keyframe(3.0f, 7.0f)}), -10.0f, 7.0f},
             Case{"linear middle", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f), 0.5f, 1.0f},
             Case{"linear on a key", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f), 2.0f, 4.0f},
             Case{"flat tangents ease", flat, 0.25f, 0.15625f},
             Case{"flat tangents half", flat, 0.5f, 0.5f},
             Case{"out slope 2", slopes, 0.25f, 0.4375f},
             Case{"ease in out", AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f), 0.5f, 0.5f},
             Case{"constant out", stepped, 0.99f, 1.0f},
             Case{"constant in", stepped, 1.5f, 5.0f},
             Case{"clamped before", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f), -1.0f, 0.0f},
             Case{"clamped after", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f), 9.0f, 4.0f},
             Case{"loop after", looped, 2.5f, 1.0f},
             Case{"loop before", looped, -0.5f, 3.0f},
             Case{"ping-pong after", pingPong, 2.5f, 3.0f},
             Case{"ping-pong before", pingPong, -0.5f, 1.0f},
             Case{"ping-pong two passes", pingPong, 4.5f, 1.0f},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f);
    }
}

TEST(AnimationCurveTest, KeysStaySortedAndAKeyAtATakenTimeIsRefused) {
    AnimationCurve curve;
    // AddKey returns the index at which the key was sorted in, or -1 when its time is taken; the
    // old key then keeps its value.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 2);
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);
    EXPECT_EQ(curve[1].value, 20.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_THROW(curve.RemoveKey(2), ArgumentOutOfRangeException);
    EXPECT_THROW(static_cast<void>(curve[-1]), IndexOutOfRangeException);
}

TEST(AnimationCurveTest, TextFormReadsKeysTangentsAndWrapModes) {
    // The keys are out of order on purpose and come out sorted. The constant out tangent at time 1
    // holds the value 1 at 1.5.
    const AnimationCurve curve = AnimationCurve::Parse(R"(# a hop
post loop
key 1 1 0 constant
key 0 0 0 0
key 2 0
)",
                                                       "hop");
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve.postWrapMode, WrapMode::Loop);
    EXPECT_EQ(curve.Evaluate(1.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(2.5f), curve.Evaluate(0.5f));
    for (const char* bad :
         {"key 1\n", "key x 1\n", "post sideways\n", "\nbend 3\n", "key 1 nan\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(AnimationCurve::Parse(bad, "bad"), FormatException);
    }
    try {
        AnimationCurve::Parse("key 0 0\nkey 1 one\n", "named");
    } catch (const FormatException& error) {
        // Lines count from 1, and the message names the curve, the line and the word that failed.
        EXPECT_STREQ(error.what(), "Curve 'named', line 2: 'one' is not a number");
    }
}

class CurveAssetTest : public EngineTest {};

TEST_F(CurveAssetTest, CurveFilesLoadByResourcePath) {
    TempDirectory assets{"blocktime-curves"};
    // Tangents of 1 at both ends make a straight line, so 0.3 gives 0.3.
    std::ofstream(assets.path() / "Ease.curve") << "key 0 0 1 1\nkey 1 1 1 1\n";
    std::ofstream(assets.path() / "Broken.curve") << "key zero\n";
    Resources::SetAssetsRoot(assets.path().string());
    AnimationCurveAsset::RegisterLoaders();
    const auto asset = Resources::Load<AnimationCurveAsset>("Ease");
    ASSERT_NE(asset, nullptr);
    EXPECT_NEAR(asset->curve.Evaluate(0.3f), 0.3f, 1e-6f);
    LogCapture log;
    // A file that cannot be parsed gives null and a logged exception; nothing is thrown at the
    // caller.
    EXPECT_EQ(Resources::Load<AnimationCurveAsset>("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Exception, "Curve 'Broken', line 1"));
    // The root is static and still points into the temporary directory, so it is set back for
    // later tests.
    Resources::SetAssetsRoot(BLOCKTIME_SOURCE_DIR "/assets");
}

}  // namespace
}  // namespace engine
