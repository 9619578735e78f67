/*
 * Checks the easing wrappers, which bend an inner action's progress before passing it on. The
 * curves are first compared as plain functions through Ease: tabled values, exact ends and special
 * parameters. Further tests run an ease through the manager to show that the inner action receives
 * the eased value, even one above 1. The last part covers curves looked up by name in a library
 * resource, which a scope object registers for one test and takes away again.
 */
#include "framework/tween/Eases.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/Resources.h"
#include "framework/tween/CurveEase.h"
#include "framework/tween/EaseCurveLibrary.h"
#include "framework/tween/SequenceAction.h"
#include "tests/framework/tween/ActionFakes.h"

namespace orvo {
namespace {

using testing::CallLog;
using testing::FakeTarget;
using testing::Probe;

using Inner = std::shared_ptr<TimedAction>;
using MakeEase = std::function<std::shared_ptr<EaseAction>(Inner)>;

// Keeps the curve's parameters by value so that one table entry can build several eases, each
// around its own inner action. Make<RateInEase>(3.0f) called with inner yields RateInEase(inner,
// 3.0f).
template <class E, class... Params>
MakeEase Make(Params... params) {
    return [=](Inner inner) { return std::make_shared<E>(std::move(inner), params...); };
}

struct EaseCase {
    const char* name;
    MakeEase make;
    std::array<float, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Expected values worked out independently in double precision from the curves' definitions
// (back overshoot 1.70158, elastic period 0.3, rate 3 for in and in-out, 2 for out).
TEST(EaseTest, CurvesAtQuarterSteps) {
    // The rate rows are easy to check by hand at t = 0.25: in gives 0.25^3 = 0.015625, out gives
    // 0.25^(1/2) = 0.5, and in-out gives half of 0.5^3, which is 0.0625.
    const std::vector<EaseCase> cases = {
        {"BackIn", Make<BackInEase>(1.70158f), {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
        {"BackInOut", Make<BackInOutEase>(1.70158f), {0, -0.04384875f, 0.5f, 1.043849f, 1}},
        {"BackOut", Make<BackOutEase>(1.70158f), {0, 0.8174097f, 1.087697f, 1.064137f, 1}},
        {"BounceIn", Make<BounceInEase>(), {0, 0.02734375f, 0.234375f, 0.5273438f, 1}},
        {"BounceInOut", Make<BounceInOutEase>(), {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
        {"BounceOut", Make<BounceOutEase>(), {0, 0.4726562f, 0.765625f, 0.9726562f, 1}},
        {"ElasticIn", Make<ElasticInEase>(0.3f), {0, -0.005524272f, -0.015625f, 0.08838835f, 1}},
        {"ElasticInOut", Make<ElasticInOutEase>(0.3f), {0, -0.0078125f, 0.5f, 1.007812f, 1}},
        {"ElasticOut", Make<ElasticOutEase>(0.3f), {0, 0.9116117f, 1.015625f, 1.005524f, 1}},
        {"ExponentialIn", Make<ExponentialInEase>(), {0, 0.005524272f, 0.03125f, 0.1767767f, 1}},
        {"ExponentialInOut", Make<ExponentialInOutEase>(), {0, 0.015625f, 0.5f, 0.984375f, 1}},
        {"ExponentialOut", Make<ExponentialOutEase>(), {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
        {"RateIn", Make<RateInEase>(3.0f), {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {"RateInOut", Make<RateInOutEase>(3.0f), {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {"RateOut", Make<RateOutEase>(2.0f), {0, 0.5f, 0.7071068f, 0.8660254f, 1}},
        {"SineIn", Make<SineInEase>(), {0, 0.07612047f, 0.2928932f, 0.6173166f, 1}},
        {"SineInOut", Make<SineInOutEase>(), {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
        {"SineOut", Make<SineOutEase>(), {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
    };
    CallLog log;
    const std::array<float, 5> ts = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ease is called directly and the action is never started, so the probe serves only as the
        // inner action that the constructor demands.
        const auto ease = c.make(Probe("inner", 1.0f, log));
        for (std::size_t i = 0; i < ts.size(); ++i) {
            SCOPED_TRACE(ts[i]);
            // The tolerance covers float rounding in the curves and the seven or so digits of the
            // table.
            EXPECT_NEAR(ease->Ease(ts[i]), c.expected[i], 2e-6f);
        }
    }
}

TEST(EaseTest, EndsThatAreDefinedExactly) {
    CallLog log;
    const auto inner = [&] { return Probe("inner", 1.0f, log); };
    // These curves name their ends outright rather than computing them.
    for (const auto& ease : std::vector<std::shared_ptr<EaseAction>>{
             std::make_shared<BounceInEase>(inner()), std::make_shared<BounceOutEase>(inner()),
             std::make_shared<ElasticInEase>(inner(), 0.3f),
             std::make_shared<ElasticInOutEase>(inner(), 0.3f),
             std::make_shared<ElasticOutEase>(inner(), 0.3f),
             std::make_shared<ExponentialInOutEase>(inner())}) {
        // Exact comparison is intended: an action must start and land on its end values without a
        // rounding error left over.
        EXPECT_EQ(ease->Ease(0.0f), 0.0f);
        EXPECT_EQ(ease->Ease(1.0f), 1.0f);
    }
    EXPECT_EQ(ExponentialInEase(inner()).Ease(0.0f), 0.0f);
    EXPECT_EQ(ExponentialInEase(inner()).Ease(1.0f), 1.0f);
    EXPECT_EQ(ExponentialOutEase(inner()).Ease(1.0f), 1.0f);
}

TEST(EaseTest, ElasticEasesGiveAPeriodOfZeroTheSameDefault) {
    CallLog log;
    const auto inner = [&] { return Probe("inner", 1.0f, log); };
    // The order has to match withDefault below, because the loop pairs the two lists by index.
    const std::vector<std::pair<MakeEase, const char*>> families = {
        {Make<ElasticInEase>(0.0f), "in"},
        {Make<ElasticInOutEase>(0.0f), "in-out"},
        {Make<ElasticOutEase>(0.0f), "out"},
    };
    const std::vector<MakeEase> withDefault = {Make<ElasticInEase>(0.45000002f),
                                               Make<ElasticInOutEase>(0.45000002f),
                                               Make<ElasticOutEase>(0.45000002f)};
    for (std::size_t f = 0; f < families.size(); ++f) {
        SCOPED_TRACE(families[f].second);
        const auto zero = families[f].first(inner());
        const auto reference = withDefault[f](inner());
        // The builders return the common EaseAction type, while Period is declared further down,
        // on ElasticEase. The cast holds because each entry in the table is an elastic ease.
        EXPECT_EQ(static_cast<ElasticEase&>(*zero).Period(), 0.45000002f);
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            const float value = zero->Ease(t);
            // The period is a divisor inside the sine, so a zero that slipped through would give
            // NaN or infinity here.
            EXPECT_TRUE(std::isfinite(value)) << t;
            // Equal periods go through the same arithmetic, so the results must match to the last
            // bit.
            EXPECT_EQ(value, reference->Ease(t)) << t;
        }
    }
}

TEST(EaseTest, ElasticPeriodsOfThePressAndPopAnimations) {
    CallLog log;
    ElasticOutEase press(Probe("inner", 1.0f, log), 0.7853982f);
    float peak = 0.0f;
    // The loop leaves out both ends, so a peak above 1 can come only from the swing past the
    // target value in between.
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, press.Ease(static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.0f);
    EXPECT_EQ(press.Ease(1.0f), 1.0f);
    // A negative period is used as given, not replaced.
    ElasticInEase pop(Probe("inner", 1.0f, log), -0.7853982f);
    EXPECT_EQ(pop.Period(), -0.7853982f);
    // The elastic-in formula measures time back from the end: u = t - 1, here -0.5. With the
    // negative period, the sine term is about 0.654 and the result about -0.0204.
    const double u = 0.5 - 1.0;
    const double p = -0.7853982;
    const double expected = -std::exp2(10.0 * u) * std::sin((u - p / 4.0) * 6.2831855 / p);
    EXPECT_NEAR(pop.Ease(0.5f), expected, 1e-6);
}

TEST(EaseTest, BackInMovesBackwardsFirst) {
    CallLog log;
    // By hand: t^2 * ((s + 1) * t - s) with s = 1.5 and t = 0.1 is 0.01 * (0.25 - 1.5) = -0.0125.
    EXPECT_NEAR(BackInEase(Probe("inner", 1.0f, log), 1.5f).Ease(0.1f), -0.0125f, 1e-7f);
}

TEST(EaseTest, TheInnerActionIsUpdatedWithTheEasedProgressOverItsDuration) {
    ActionManager manager;
    FakeTarget target;
    CallLog log;
    auto ease = std::make_shared<ExponentialOutEase>(Probe("move", 1.0f, log));
    EXPECT_EQ(ease->Duration(), 1.0f);
    manager.Run(target, ease, ActionTimeMode::Scaled);
    for (int i = 0; i < 3; ++i)
        manager.Update(0.5f, 0.0f);
    // Half the time gives 1 - 2^-5 = 0.96875. The passes are at 0, 0.5 and 1 s, since the first dt
    // is not counted.
    EXPECT_EQ(log, (CallLog{"move:0", "move:0.96875", "move:1", "move:stop"}));
    EXPECT_EQ(target.position.x, 1.0f);
    EXPECT_EQ(manager.ActionCount(target), 0);
}

TEST(EaseTest, AnOvershootingEaseHandsASequenceProgressBeyondItsEnds) {
    ActionManager manager;
    FakeTarget target;
    CallLog log;
    auto sequence =
        std::make_shared<SequenceAction>(ActionList{Probe("a", 1.0f, log), Probe("b", 1.0f, log)});
    manager.Run(target, std::make_shared<BackOutEase>(sequence, 1.70158f), ActionTimeMode::Scaled);
    manager.Update(0.0f, 0.0f);
    // 1.5 s of 2 s is progress 0.75 before easing. "b" owns the second half, so it gets about
    // (1.064 - 0.5) / 0.5 = 1.13; the sequence must pass this on uncapped for the overshoot to be
    // seen.
    manager.Update(1.5f, 0.0f);  // eased progress 1.064: past the end of "b"
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "a:0");
    const std::string last = log.back();
    ASSERT_EQ(last.rfind("b:", 0), 0u) << last;
    EXPECT_GT(std::stof(last.substr(2)), 1.0f);
}

TEST(EaseTest, CurveEaseFollowsItsCurve) {
    ActionManager manager;
    FakeTarget target;
    CallLog log;
    manager.Run(target,
                std::make_shared<CurveEase>(Probe("move", 1.0f, log),
                                            engine::AnimationCurve::Linear(0, 0, 1, 2)),
                ActionTimeMode::Scaled);
    manager.Update(0.0f, 0.0f);
    manager.Update(0.25f, 0.0f);
    EXPECT_EQ(log, (CallLog{"move:0", "move:0.5"}));
    EXPECT_THROW(SineInEase(nullptr), engine::ArgumentNullException);
}

// Registers a library under the path the curve ease looks in, for one test.
class CurveLibraryScope {
  public:
    CurveLibraryScope() {
        // The loader captures this and reads the member when it is called, so the scope has to
        // outlive the registration; the destructor sees to that.
        engine::Resources::Register(EaseCurveLibrary::kResourcePath, [this] { return library; });
    }
    ~CurveLibraryScope() {
        engine::Resources::Unregister(EaseCurveLibrary::kResourcePath);
        // Unregistering does not by itself forget a library that was already loaded. Without the
        // clearing, a later test that expects no library could still find this one.
        engine::Resources::ClearCache();
    }
    // A copy would unregister the path a second time, while the loader would still point at the
    // first object.
    CurveLibraryScope(const CurveLibraryScope&) = delete;
    CurveLibraryScope& operator=(const CurveLibraryScope&) = delete;

    std::shared_ptr<EaseCurveLibrary> library =
        engine::ScriptableObject::CreateInstance<EaseCurveLibrary>();
};

TEST(EaseTest, NamedCurvesComeFromTheLibraryAndAreFixedWhenTheEaseIsBuilt) {
    CallLog log;
    CurveLibraryScope scope;
    auto doubling =
        std::make_shared<NamedCurve>("double", engine::AnimationCurve::Linear(0, 0, 1, 2));
    // A named curve created without a curve of its own returns its input unchanged, as the check
    // on 0.25 below shows.
    scope.library->Add(std::make_shared<NamedCurve>("identity"));
    scope.library->Add(doubling);
    scope.library->Add(
        std::make_shared<NamedCurve>("double", engine::AnimationCurve::Linear(0, 0, 1, 3)));
    scope.library->Add(nullptr);
    // The null is ignored, while the second "double" is kept: names need not be unique.
    EXPECT_EQ(scope.library->Count(), 3);
    ASSERT_EQ(EaseCurveLibrary::Instance(), scope.library);

    CurveEase identity(Probe("a", 1.0f, log), "identity");
    EXPECT_FLOAT_EQ(identity.Ease(0.25f), 0.25f);
    CurveEase first(Probe("a", 1.0f, log), "double");  // the first entry of that name
    EXPECT_FLOAT_EQ(first.Ease(0.25f), 0.5f);
    doubling->SetCurve(engine::AnimationCurve::Linear(0, 0, 1, 10));
    // The ease took its curve when it was built, so the change to a slope of 10 does not reach it.
    EXPECT_FLOAT_EQ(first.Ease(0.25f), 0.5f);
    EXPECT_TRUE(scope.library->Remove(*doubling));
    EXPECT_FALSE(scope.library->Remove(*doubling));
    // With the first "double" removed, the lookup falls through to the second, whose slope of 3
    // gives 0.75.
    EXPECT_FLOAT_EQ(CurveEase(Probe("a", 1.0f, log), "double").Ease(0.25f), 0.75f);

    try {
        CurveEase(Probe("a", 1.0f, log), "Double");
        ADD_FAILURE() << "a name is matched exactly";
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("'Double'"), std::string::npos);
    }
    // Two entries are left after the removal, so the valid indices are 0 and 1.
    EXPECT_THROW(scope.library->RemoveAt(2), engine::ArgumentOutOfRangeException);
    scope.library->Clear();
    // Find answers a missing name with null, whereas building a CurveEase from one throws.
    EXPECT_EQ(scope.library->Find("identity"), nullptr);
}

TEST(EaseTest, ANamedCurveWithoutALibraryIsAClearError) {
    CallLog log;
    // The rest makes sense only if no library is registered or cached, which is why this stops the
    // test instead of merely reporting.
    ASSERT_EQ(EaseCurveLibrary::Instance(), nullptr);
    try {
        CurveEase(Probe("a", 1.0f, log), "bounce");
        ADD_FAILURE();
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("'bounce'"), std::string::npos);
    }
    // A library that appears later is found: the missing one is looked for again.
    CurveLibraryScope scope;
    scope.library->Add(std::make_shared<NamedCurve>("bounce"));
    EXPECT_FLOAT_EQ(CurveEase(Probe("a", 1.0f, log), "bounce").Ease(0.5f), 0.5f);
}

}  // namespace
}  // namespace orvo
