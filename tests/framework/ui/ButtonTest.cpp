/*
 * Drives a button through scripted touch and mouse input and checks the events it raises, the
 * sound it makes and the collider it sets up, together with the handler that forwards its events
 * and the scaler that fits a box to a rectangle. Each injected input is followed by a frame, in
 * which it travels through the input, physics and gesture drivers to the button's events. Sound
 * checks note the time before the press, run past the window to be measured, then analyse the
 * recorded samples. Loops over cases build each button at the same spot, so they destroy the old
 * one and step a frame first. The host's click sounds are static and are put back after each test.
 */
#include "framework/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/gesture/GestureDriver.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Game.h"
#include "framework/ui/BoxColliderScaler.h"
#include "framework/ui/ButtonHandler.h"
#include "tests/framework/sound/SoundManagerFixture.h"

namespace orvo {
namespace {

using engine::Vector2;

// The device a press is scripted with; both have to lead to the same events.
enum class Pointer { Touch, Mouse };

// Buttons on the headless 1280x720 screen with scripted input, 2D physics, gestures and the
// game's sound manager writing to a wave file. The camera shows one world unit per pixel.
class ButtonTest : public testing::SoundManagerFixture {
  protected:
    // The orthographic size is half the visible height, so 360 covers the 720 pixels. With the
    // camera centred at (640, 360), world and screen coordinates are the same numbers, and a
    // button placed at (400, 300) is hit by a touch at (400, 300).
    ButtonTest() : input_(runtime()), physics2d_(runtime()), gestures_(runtime()) {
        engine::Screen::Reset();
        engine::Application::SetTargetFrameRate(-1);
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->transform().SetPosition({640.0f, 360.0f, -10.0f});
        eye->AddComponent<engine::Camera>()->SetOrthographicSize(360.0f);
        RegisterTracks({"own"}, 0.3);  // "test/own" at 300 Hz
        // A copy of the static list, because the clip test clears and refills it.
        savedClickSounds_ = Game::ClickSounds;
    }
    // The body runs before the members are destroyed, so the saved list and the drivers still
    // exist while the shared state is put back.
    ~ButtonTest() override {
        Game::ClickSounds = savedClickSounds_;
        engine::Screen::Reset();
        engine::Application::Reset();
    }

    // A started button at (x, y) on an object without a collider.
    Button* MakeButton(Vector2 at, const std::string& sound = "test/own") {
        engine::GameObject* object = engine::GameObject::Create("Button");
        object->transform().SetPosition({at.x, at.y, 0.0f});
        Button* button = object->AddComponent<Button>();
        // Set before the frame below, so the button already has its clip when it starts.
        button->clickSound = sound;
        StepFrames(1);
        return button;
    }
    // The frame at the end delivers the press before the method returns, so a test can check its
    // effects at once. Follow it with Up for the same pointer, or the touch or mouse button stays
    // down for the next input.
    void Down(Pointer pointer, Vector2 at) {
        if (pointer == Pointer::Touch) {
            engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        } else {
            engine::Input::InjectMousePosition(at);
            engine::Input::InjectMouseButton(0, true);
        }
        StepFrames(1);
    }
    // Takes its own position so that a release can land elsewhere than the press, as the drag test
    // needs.
    void Up(Pointer pointer, Vector2 at) {
        if (pointer == Pointer::Touch) {
            engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        } else {
            engine::Input::InjectMousePosition(at);
            engine::Input::InjectMouseButton(0, false);
        }
        StepFrames(1);
    }
    // Takes two frames: press and release are injected in separate ones.
    void Tap(Vector2 at, Pointer pointer = Pointer::Touch) {
        Down(pointer, at);
        Up(pointer, at);
    }
    // Frequency and loudness of what played between the two times (seconds from the start).
    engine::WaveSpan Heard(double from, double to) {
        // The recording is kept in a member so that its samples outlive this call. The next call
        // overwrites them, so finish with one span before asking for another. The left channel
        // alone is measured.
        wave_ = Played();
        return engine::WaveSpan(wave_.left, wave_.rate, from, to);
    }

    // Tallies of a button's events. An accepted tap adds one each to pressed, released and
    // clicked; a refused one adds to rejected instead of clicked.
    struct Counts {
        int pressed = 0, released = 0, clicked = 0, rejected = 0;
    };
    // The handlers keep a reference to the tallies, so these must live until the button raises no
    // more events.
    static void Count(Button& button, Counts& counts) {
        button.Pressed.Add([&counts](Button&) { ++counts.pressed; });
        button.Released.Add([&counts](Button&) { ++counts.released; });
        button.Clicked.Add([&counts](Button&) { ++counts.clicked; });
        button.ClickRejected.Add([&counts](Button&) { ++counts.rejected; });
    }

  private:
    // Built in this order and destroyed in reverse, with the gestures last up and first down.
    engine::InputDriver input_;
    engine::Physics2DDriver physics2d_;
    engine::GestureDriver gestures_;
    std::vector<std::shared_ptr<engine::AudioClip>> savedClickSounds_;
    engine::WaveSamples wave_;
};

TEST_F(ButtonTest, TouchAndMousePressReleaseAndClickInOrderWithTheClickSoundOnPress) {
    // Each round gets a new button, so the order list starts empty for the mouse as well.
    for (const Pointer pointer : {Pointer::Touch, Pointer::Mouse}) {
        SCOPED_TRACE(pointer == Pointer::Touch ? "touch" : "mouse");
        Button* button = MakeButton({400.0f, 300.0f});
        std::vector<std::string> order;
        button->Pressed.Add([&order](Button&) { order.push_back("pressed"); });
        button->Released.Add([&order](Button&) { order.push_back("released"); });
        button->Clicked.Add([&order, button](Button& sender) {
            EXPECT_EQ(&sender, button);
            order.push_back("clicked");
        });

        const double pressTime = engine::Time::realtimeSinceStartupAsDouble();
        Down(pointer, {410.0f, 290.0f});
        EXPECT_EQ(order, std::vector<std::string>{"pressed"});
        // Keeps the pointer down for a few frames, so the release is clearly apart from the press.
        StepFrames(3);
        Up(pointer, {410.0f, 290.0f});
        EXPECT_EQ(order, (std::vector<std::string>{"pressed", "released", "clicked"}));
        // Plays on beyond the measured window, which ends 0.25 s after the press.
        StepSeconds(0.4);
        const engine::WaveSpan click = Heard(pressTime + 0.05, pressTime + 0.25);
        EXPECT_NEAR(click.Frequency(), 300.0, 10.0) << "the button's own clip";
        EXPECT_GT(click.Rms(), 0.1);

        // Beside the button nothing happens.
        Tap({600.0f, 300.0f}, pointer);
        // The tap was 200 to the right of the button's centre, so the list still holds the three
        // entries of the first tap.
        EXPECT_EQ(order.size(), 3u);
        engine::Object::Destroy(&button->gameObject());
        StepFrames(1);
    }
}

// The sound belongs to the press: a rejected tap and a press dragged off still sound.
TEST_F(ButtonTest, APressPlaysItsOwnClipOrOneOfTheHostsOrNothing) {
    struct Case {
        const char* what;
        std::string clickSound;
        bool hostSounds;
        double hertz;  // 0: silence
    };
    // The first case has both clips at hand and expects 300 Hz, not 700, so the button's own clip
    // wins. In the last one the host's clip is there too, yet a named clip that can't be found
    // does not fall back to it.
    const Case cases[] = {
        {"own clip", "test/own", true, 300.0},
        {"host's clip when it has none", "", true, 700.0},
        {"nothing without either", "", false, 0.0},
        {"a missing clip plays nothing", "test/missing", true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list outlives a case: without this, the third would still find the host's clip from
        // the second.
        Game::ClickSounds.clear();
        if (c.hostSounds) Game::ClickSounds.push_back(testing::Tone("host", 700.0, 0.3));
        Button* button = MakeButton({400.0f, 300.0f}, c.clickSound);
        Counts counts;
        Count(*button, counts);
        const double pressTime = engine::Time::realtimeSinceStartupAsDouble();
        Tap({400.0f, 300.0f});
        EXPECT_EQ(counts.pressed, 1) << "pressed is raised with or without a sound";
        StepSeconds(0.4);
        const engine::WaveSpan click = Heard(pressTime + 0.05, pressTime + 0.25);
        if (c.hertz > 0.0) {
            EXPECT_NEAR(click.Frequency(), c.hertz, 10.0);
            EXPECT_GT(click.Rms(), 0.1);
        } else {
            // Silence has no frequency to compare, so the loudness alone is checked.
            EXPECT_LT(click.Rms(), 1e-6);
        }
        engine::Object::Destroy(&button->gameObject());
        StepFrames(1);
    }
}

// A press never fails for want of sound: the press and the click are raised all the same.
TEST_F(ButtonTest, WithoutASoundManagerOrItsEffectsSourceAPressIsSilentAndStillRaisesPressed) {
    struct Case {
        const char* what;
        void (*remove)(SoundManager&);
    };
    // The order matters: the first case needs the manager alive to clear its source, and the
    // second destroys it for good.
    const Case cases[] = {
        {"a manager without an effects source",
         [](SoundManager& manager) { manager.effectsSource = nullptr; }},
        {"no manager",
         [](SoundManager& manager) { engine::Object::DestroyImmediate(&manager.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.remove(*manager_);
        Button* button = MakeButton({400.0f, 300.0f});
        Counts counts;
        Count(*button, counts);
        // Opened after the button has started, so the count covers the tap alone.
        engine::LogCapture log;
        Tap({400.0f, 300.0f});
        EXPECT_EQ(counts.pressed, 1);
        EXPECT_EQ(counts.clicked, 1);
        EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
        engine::Object::Destroy(&button->gameObject());
        StepFrames(1);
    }
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(ButtonTest, ARefusedTapIsRejectedButStillSounds) {
    Button* button = MakeButton({400.0f, 300.0f});
    Counts counts;
    Count(*button, counts);
    bool allow = false;
    int asked = 0;
    // Captures by reference, so the test can change the answer through allow while the button
    // keeps the same predicate.
    button->canClick = [&] {
        ++asked;
        return allow;
    };
    const double pressTime = engine::Time::realtimeSinceStartupAsDouble();
    Tap({400.0f, 300.0f});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(counts.rejected, 1);
    EXPECT_EQ(counts.clicked, 0);
    EXPECT_EQ(counts.pressed, 1);
    EXPECT_EQ(counts.released, 1);
    StepSeconds(0.4);
    EXPECT_GT(Heard(pressTime + 0.05, pressTime + 0.25).Rms(), 0.1);

    allow = true;
    Tap({400.0f, 300.0f});
    EXPECT_EQ(counts.clicked, 1);
    EXPECT_EQ(counts.rejected, 1);
    // An unchecked click skips the predicate.
    allow = false;
    // The predicate would refuse now, yet clicked goes from 1 to 2, while asked stays at 2, one
    // for each of the two taps.
    button->Click(false);
    EXPECT_EQ(counts.clicked, 2);
    EXPECT_EQ(asked, 2);
}

TEST_F(ButtonTest, ADragOffTheButtonPressesAndReleasesWithoutAClick) {
    Button* button = MakeButton({400.0f, 300.0f});
    Counts counts;
    Count(*button, counts);
    Down(Pointer::Touch, {400.0f, 300.0f});
    // Carries the finger 300 sideways, well off the button, in a frame of its own before it lifts.
    engine::Input::InjectTouch(0, engine::TouchPhase::Moved, {700.0f, 300.0f});
    StepFrames(1);
    Up(Pointer::Touch, {700.0f, 300.0f});
    EXPECT_EQ(counts.pressed, 1);
    EXPECT_EQ(counts.released, 1);
    // Tallies can't go below zero, so a zero sum rules out both: a drag off is no refused tap, but
    // no tap at all.
    EXPECT_EQ(counts.clicked + counts.rejected, 0);
}

TEST_F(ButtonTest, AButtonWithoutAColliderGetsATriggerBoxOfAtLeastTheMinimumTouchSize) {
    struct Case {
        const char* what;
        Vector2 spriteSize;  // 0: no renderer
        Vector2 expected;
    };
    // Width and height are raised to 90 separately: 200x40 becomes 200x90, while 150x120 passes
    // unchanged.
    const Case cases[] = {
        {"no renderer", {0.0f, 0.0f}, {90.0f, 90.0f}},
        {"small sprite", {20.0f, 30.0f}, {90.0f, 90.0f}},
        {"wide sprite keeps its width", {200.0f, 40.0f}, {200.0f, 90.0f}},
        {"large sprite is not reduced", {150.0f, 120.0f}, {150.0f, 120.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* object = engine::GameObject::Create("Button");
        object->transform().SetPosition({400.0f, 300.0f, 0.0f});
        // Added ahead of the button, so the sprite's size is known by the time the box is made. A
        // null texture will do, since the size is passed explicitly.
        if (c.spriteSize.x > 0.0f)
            object->AddComponent<engine::SpriteRenderer>()->SetSprite(nullptr, {0, 0, 1, 1},
                                                                      c.spriteSize);
        Button* button = object->AddComponent<Button>();
        Counts counts;
        Count(*button, counts);
        StepFrames(1);
        // The button holds its collider by a more general type; the cast gives null for another
        // shape, and the assertion then stops before the box is used.
        auto* box = dynamic_cast<engine::BoxCollider2D*>(button->hitCollider.Get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(object->GetComponent<engine::BoxCollider2D>(), box);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_FLOAT_EQ(box->size().x, c.expected.x);
        EXPECT_FLOAT_EQ(box->size().y, c.expected.y);
        // The gestures hit the whole area: just inside its corner, not just outside.
        const Vector2 half = c.expected * 0.5f;
        // For the 200x90 box, half is (100, 45): the first tap at (498, 257) is inside the lower
        // right corner, the second at (502, 300) is just past the right edge. One click in total
        // means that the second missed.
        Tap({400.0f + half.x - 2.0f, 300.0f - half.y + 2.0f});
        Tap({400.0f + half.x + 2.0f, 300.0f});
        EXPECT_EQ(counts.clicked, 1);
        engine::Object::Destroy(object);
        StepFrames(1);
    }
}

TEST_F(ButtonTest, AnExistingColliderIsKeptAsItIs) {
    engine::GameObject* object = engine::GameObject::Create("Button");
    object->transform().SetPosition({400.0f, 300.0f, 0.0f});
    auto* circle = object->AddComponent<engine::CircleCollider2D>();
    // Far below the minimum touch size, so any enlarging of an existing collider would show in the
    // radius.
    circle->SetRadius(10.0f);
    Button* button = object->AddComponent<Button>();
    StepFrames(1);
    EXPECT_EQ(button->hitCollider.Get(), circle);
    EXPECT_FALSE(circle->isTrigger());
    EXPECT_FLOAT_EQ(circle->radius(), 10.0f);
    EXPECT_EQ(object->GetComponent<engine::BoxCollider2D>(), nullptr);
    ASSERT_NE(button->pressGesture(), nullptr);
    ASSERT_NE(button->releaseGesture(), nullptr);
    ASSERT_NE(button->tapGesture(), nullptr);
}

TEST_F(ButtonTest, AHandlerForwardsClickPressAndReleaseOnce) {
    Button* button = MakeButton({400.0f, 300.0f});
    auto* handler = button->gameObject().AddComponent<ButtonHandler>();
    std::vector<std::string> order;
    handler->onPressed.Add([&order] { order.push_back("pressed"); });
    handler->onReleased.Add([&order] { order.push_back("released"); });
    handler->onClicked.Add([&order] { order.push_back("clicked"); });
    // The handler's first start happens in this frame, after the button's own.
    StepFrames(1);
    EXPECT_EQ(handler->button(), button);
    handler->Start();  // a second start subscribes nothing more
    Tap({400.0f, 300.0f});
    // A doubled subscription would show here as repeated names.
    EXPECT_EQ(order, (std::vector<std::string>{"pressed", "released", "clicked"}));
}

TEST_F(ButtonTest, AHandlerWithoutAButtonRaisesNullReference) {
    auto* handler = engine::GameObject::Create("Plain")->AddComponent<ButtonHandler>();
    // Called directly, so that the exception reaches the test.
    EXPECT_THROW(handler->Start(), engine::NullReferenceException);
}

TEST_F(ButtonTest, TheColliderScalerFitsThePaddedRectangle) {
    engine::GameObject* object = engine::GameObject::Create("Panel");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200.0f, 100.0f});
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    auto* scaler = object->AddComponent<BoxColliderScaler>();
    // With no padding set yet, the box takes the full size of the rectangle.
    scaler->Reset();
    EXPECT_FLOAT_EQ(box->size().x, 200.0f);
    EXPECT_FLOAT_EQ(box->size().y, 100.0f);
    scaler->SetLeft(10.0f);
    scaler->SetTop(20.0f);
    scaler->SetRight(30.0f);
    scaler->SetBottom(40.0f);
    // Padding comes off both sides: 200 - 10 - 30 = 160 wide and 100 - 20 - 40 = 40 high. The
    // centre moves away from the larger padding by half the difference: (10 - 30) / 2 = -10 across
    // and (40 - 20) / 2 = 10 up.
    EXPECT_FLOAT_EQ(box->size().x, 160.0f);
    EXPECT_FLOAT_EQ(box->size().y, 40.0f);
    EXPECT_FLOAT_EQ(box->offset().x, -10.0f);
    EXPECT_FLOAT_EQ(box->offset().y, 10.0f);
    // A change of the rectangle refits.
    rect->SetSizeDelta({300.0f, 200.0f});
    // The padding is kept through the resize: 300 - 40 = 260 and 200 - 60 = 140.
    EXPECT_FLOAT_EQ(box->size().x, 260.0f);
    EXPECT_FLOAT_EQ(box->size().y, 140.0f);
    // Without a collider it does nothing.
    scaler->boxCollider = nullptr;
    EXPECT_NO_THROW(scaler->SetLeft(0.0f));
}

}  // namespace
}  // namespace orvo
