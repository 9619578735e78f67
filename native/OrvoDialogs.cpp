// Alert, share and store review on the desktop: alerts are message boxes shown from the
// main-thread drain; sharing writes the text and the image to files under the data folder.

#include <stb/stb_image.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "native/MessageBoxes.h"
#include "native/OrvoFoundation.h"
#include "native/OrvoLocalization.h"
#include "native/OrvoLog.h"
#include "native/OrvoPlugin.h"
#include "native/SafeFile.h"

namespace {

// Answered when no button of the set was chosen; the button results start at 1, so it cannot be
// mistaken for one.
constexpr int kResultNone = 0;

struct AlertButton {
    const char* key;
    bool isCancel;
    int result;
};

// Before the foundation is started there is no localization, and the key itself, such as "Cancel",
// becomes the label.
std::string Localized(const char* key) {
    native::OrvoLocalization* localization = native::OrvoFoundation::Localization();
    return localization != nullptr ? localization->LocalizedString(key) : std::string(key);
}

// Two shares within the same millisecond get the same time but different counts, for example
// "share-5000-0" and "share-5000-1", so the second does not replace the first.
std::atomic<unsigned> shareCounter{0};

std::string ShareStem() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return "share-" + std::to_string(ms) + "-" + std::to_string(shareCounter++);
}

}  // namespace

extern "C" {

void OrvoAlertDialog_Show(const char* title, const char* message, int buttons,
                          OrvoIntCallback callback) {
    // Indexed by the buttons argument. The answer is the result number, not the position: with
    // buttons 1 a press on the second button, position 1, answers 3, while with buttons 2 it
    // answers 2.
    static const std::vector<AlertButton> kSets[] = {
        {{"OK", false, 1}},
        {{"OK", false, 1}, {"Cancel", true, 3}},
        {{"Yes", false, 1}, {"No", false, 2}},
        {{"Yes", false, 1}, {"No", false, 2}, {"Cancel", true, 3}},
    };
    if (buttons < 0 || buttons > 3) {
        native::OrvoLog::Foundation().Error(
            "Invalid value of AlertDialogButtons. Failed to show alert.", "OrvoAlertDialog");
        if (callback != nullptr) {
            // Even a refused alert is answered, and through the queue, so the callback does not
            // run inside this call.
            native::OrvoFoundation::DispatchToUnityThread([callback] { callback(kResultNone); });
        }
        return;
    }
    std::vector<native::MessageBoxes::Button> boxButtons;
    std::vector<int> results;
    for (const AlertButton& button : kSets[buttons]) {
        boxButtons.push_back({Localized(button.key), button.isCancel});
        results.push_back(button.result);
    }
    // The strings are copied into the closure because the caller's pointers may be gone when the
    // queue is drained. A null title or message is shown as empty text.
    native::OrvoFoundation::DispatchToUnityThread(
        [title = std::string(title != nullptr ? title : ""),
         message = std::string(message != nullptr ? message : ""), boxButtons, results, callback] {
            const int pressed = native::MessageBoxes::Current().Show(title, message, boxButtons);
            // A position outside the set, negative included, becomes kResultNone instead of
            // indexing past results.
            const int result = pressed >= 0 && pressed < static_cast<int>(results.size())
                                   ? results[static_cast<std::size_t>(pressed)]
                                   : kResultNone;
            if (callback != nullptr) callback(result);
        });
}

void OrvoShareDialog_Show(const char* text, const unsigned char* image, int length) {
    const bool hasText = text != nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only the image header is read, to learn whether stb can recognize the format; the pixels are
    // not decoded. Bytes it does not recognize count as no image, and the text is then shared
    // alone.
    const bool hasImage = image != nullptr && length > 0 &&
                          stbi_info_from_memory(image, length, &width, &height, &channels) == 1;
    if (!hasText && !hasImage) {
        native::OrvoLog::Foundation().Warning("Nothing to share", "OrvoShareDialog");
        return;
    }
    const std::string folder = engine::Application::persistentDataPath() + "/shared";
    if (!native::SafeFile::EnsureFolder(folder)) {
        native::OrvoLog::Foundation().Error("The share folder '" + folder + "' cannot be used",
                                            "OrvoShareDialog");
        return;
    }
    // Text and image share one stem, so the two files of a share can be matched by name.
    const std::string stem = folder + "/" + ShareStem();
    bool ok = true;
    // The write stands to the left of && so that it runs whatever ok holds: the image is still
    // written after the text failed, and one failure is enough to report the share as failed.
    if (hasText) ok = native::SafeFile::WriteAtomically(stem + ".txt", text) && ok;
    if (hasImage) {
        ok = native::SafeFile::WriteAtomically(
                 stem + ".png", std::string_view(reinterpret_cast<const char*>(image),
                                                 static_cast<std::size_t>(length))) &&
             ok;
    }
    if (ok) {
        native::OrvoLog::Foundation().Info("Shared to " + stem, "OrvoShareDialog");
    } else {
        native::OrvoLog::Foundation().Error("Sharing to " + stem + " failed", "OrvoShareDialog");
    }
}

void OrvoStoreReview_Request(void) {
    // The desktop has no store to rate the game in; the system decides, and here it shows
    // nothing.
    native::OrvoLog::Foundation().Debug("A store review was requested; there is no store here");
}

}  // extern "C"
