/*
 * Tests the smaller platform services: alert and share dialogs, haptics support, memory warnings
 * and message senders. Dialog tests swap the message boxes or the dialog implementation for
 * scripted or empty ones, which are process-wide and are put back in TearDown. Desktop alerts
 * answer on a later frame, so those tests step a frame before they look at the answers, while the
 * base implementations answer within the call.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Resources.h"
#include "engine/resource/TextAsset.h"
#include "engine/util/MainThreadQueue.h"
#include "framework/services/FoundationBridge.h"
#include "framework/services/Haptics.h"
#include "framework/services/PlatformDialogs.h"
#include "native/MessageBoxes.h"
#include "native/OrvoMessages.h"
#include "native/OrvoPlugin.h"
#include "tests/framework/services/ServiceFixture.h"

namespace orvo {
namespace {

// Presses, for each box in turn, the next button of a script.
class ScriptedBoxes : public native::MessageBoxes {
  public:
    // Takes the next press from the front of the script, or 0, the first button, once the script
    // is used up. The buttons offered are ignored, so the script has to fit the button set.
    int Show(const std::string&, const std::string& message, const std::vector<Button>&) override {
        messages.push_back(message);
        const int press = presses.empty() ? 0 : presses.front();
        if (!presses.empty()) presses.erase(presses.begin());
        return press;
    }
    std::vector<int> presses;
    std::vector<std::string> messages;
};

class PlatformServicesTest : public testing::ServiceFixture {
  protected:
    // The replacements are removed before the base class takes down the service state and the
    // engine.
    void TearDown() override {
        native::MessageBoxes::Use(nullptr);
        AlertDialog::SetImplementation(nullptr);
        ShareDialog::SetImplementation(nullptr);
        ServiceFixture::TearDown();
    }
};

TEST_F(PlatformServicesTest, TwoAlertsInARowEachHearTheirOwnAnswer) {
    auto boxes = std::make_shared<ScriptedBoxes>();
    boxes->presses = {1, 2};  // "No" on the first, "Cancel" on the second
    native::MessageBoxes::Use(boxes);
    std::vector<std::string> heard;
    AlertDialog::Show("First?", AlertDialogButtons::YesNo, [&](AlertDialogResult r) {
        heard.push_back("first " + std::to_string(int(r)));
    });
    AlertDialog::Show(
        std::string("Title"), "Second?", AlertDialogButtons::YesNoCancel,
        [&](AlertDialogResult r) { heard.push_back("second " + std::to_string(int(r))); });
    // Both answers are held back until a frame runs, so a caller never hears its callback from
    // inside Show.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(AlertDialog::IsSupported());
    StepFrames(1);
    // Results are one above the button index, as 0 is None: press 1 gives 2 for "No", and press 2
    // gives 3 for "Cancel".
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "second 3"}));
    EXPECT_EQ(boxes->messages, (std::vector<std::string>{"First?", "Second?"}));
    // An unknown button set answers None, still after the call.
    AlertDialog::Show(std::nullopt, "Bad", 7, [&](AlertDialogResult r) {
        heard.push_back("bad " + std::to_string(int(r)));
    });
    // Still 2, because the None for the unknown set also waits for the next frame.
    EXPECT_EQ(heard.size(), 2u);
    StepFrames(1);
    EXPECT_EQ(heard.back(), "bad 0");
}

TEST_F(PlatformServicesTest, PlatformsWithoutTheServicesAnswerNoneAtOnce) {
    AlertDialog::SetImplementation(std::make_unique<AlertDialogImpl>());
    ShareDialog::SetImplementation(std::make_unique<ShareDialogImpl>());
    std::vector<AlertDialogResult> heard;
    AlertDialog::Show("Quit?", AlertDialogButtons::YesNo,
                      [&](AlertDialogResult r) { heard.push_back(r); });
    // No frame is stepped here, unlike with the desktop's boxes: the base implementation calls
    // back inside Show.
    EXPECT_EQ(heard, std::vector<AlertDialogResult>{AlertDialogResult::None});
    EXPECT_FALSE(AlertDialog::IsSupported());
    EXPECT_FALSE(ShareDialog::IsSupported());
    // Checks only that an empty text and a null image are accepted where sharing is not supported.
    ShareDialog::Share("", nullptr);
}

TEST_F(PlatformServicesTest, AnImageIsSharedAsAPngTheDecoderReads) {
    engine::Texture2D image("shot", 2, 1);
    image.SetPixel(0, 0, engine::Color32(255, 0, 0, 255));
    image.SetPixel(1, 0, engine::Color32(0, 0, 255, 128));
    const auto png = ShareDialog::EncodePng(&image);
    ASSERT_TRUE(png);
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the image stores, so pixel 1 starts at
    // byte 4, with its blue at byte 6 and its alpha at byte 7.
    unsigned char* pixels =
        stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(pixels[0], 255);  // red first
    EXPECT_EQ(pixels[6], 255);  // then blue
    EXPECT_EQ(pixels[7], 128);
    stbi_image_free(pixels);
    // A null image gives an empty result instead of an error.
    EXPECT_FALSE(ShareDialog::EncodePng(nullptr));
}

TEST_F(PlatformServicesTest, HapticsSupportNeedsTheRightDevice) {
    struct Case {
        DeviceChecks::DeviceInfo device;
        bool supports;
    };
    // Only the first row passes. The others fail in turn on a number just below 31, a system older
    // than 10, an unknown device, an iPad and a version that cannot be read as a number.
    const Case cases[] = {
        {{31, "10.0", "iPhone7"}, true},  {{30, "11.0", "iPhone6S"}, false},
        {{40, "9.3", "iPhone8"}, false},  {{10000, "12.0", "iPhoneUnknown"}, false},
        {{45, "12.1", "iPadPro"}, false}, {{45, "x", "iPhone9"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceChecks::SupportsHapticsOn(c.device), c.supports) << c.device.generationName;
    }
    // The desktop has haptics when player 0's pad can rumble.
    EXPECT_FALSE(DeviceChecks::SupportsHaptics());
    // A handler that returns true stands for a pad that can rumble. It is removed by its id below,
    // so that it does not outlast the test.
    const int handler = engine::Input::SetRumbleHandler([](float, float, float) { return true; });
    EXPECT_TRUE(DeviceChecks::SupportsHaptics());
    engine::Input::RemoveRumbleHandler(handler);
}

// A bridge whose start-up the test can run again.
class RestartableBridge : public FoundationBridge {
  public:
    // Makes the start-up step callable from a test, so one bridge can read changed settings again.
    void Run() { OnInitialize(); }
};

TEST_F(PlatformServicesTest, MemoryWarningsFreeUnusedAssetsOnlyWhenTheSettingsSaySo) {
    auto* bridge = engine::GameObject::Create("bridge")->AddComponent<RestartableBridge>();
    // The order matters: the second pass shows that a new start-up with the option off also ends
    // the handling that the first one switched on.
    for (const bool option : {true, false}) {
        settings_->handleMemoryWarnings = option;
        int made = 0;
        engine::Resources::Register("test/probe", [&made] {
            ++made;
            return std::make_shared<engine::TextAsset>("probe", "text");
        });
        bridge->Run();
        // The result is dropped on purpose. Nothing may hold the asset, or it would not be unused
        // when the warning comes.
        static_cast<void>(engine::Resources::Load<engine::TextAsset>("test/probe"));
        OrvoFoundation_SimulateMemoryWarning();
        static_cast<void>(engine::Resources::Load<engine::TextAsset>("test/probe"));
        // With the option on, the warning frees the asset and the second load builds it again,
        // which makes 2. With it off, the second load finds the first asset, so the count stays 1.
        EXPECT_EQ(made, option ? 2 : 1) << option;
        // The factory refers to a counter that lives for one pass of the loop, so it must not stay
        // registered beyond it.
        engine::Resources::Unregister("test/probe");
    }
}

TEST_F(PlatformServicesTest, ClearedSendersHaveNoName) {
    native::OrvoMessageSender sender;
    MessageSender::SetName(&sender, "Root");
    EXPECT_EQ(MessageSender::GetName(&sender), "Root");
    MessageSender::ClearName(&sender);
    // A cleared name reads back as no value, not as an empty string.
    EXPECT_EQ(MessageSender::GetName(&sender), std::nullopt);
}

}  // namespace
}  // namespace orvo
