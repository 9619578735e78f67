/*
 * Puts alerts, sharing and the store review behind static calls that forward to a replaceable
 * implementation, each kept in its own slot and made on first use. An alert's callback waits in a
 * queue until the plugin reports the pressed button. A shared image is turned into PNG bytes
 * first. Setting a null implementation empties the slot, so the next use makes the plugin-backed
 * one again.
 */
#include "framework/services/PlatformDialogs.h"

#include <stb/stb_image_write.h>

#include <deque>
#include <exception>

#include "engine/math/Color32.h"
#include "engine/render/Texture2D.h"
#include "engine/util/Debug.h"
#include "framework/core/FrameworkRoot.h"
#include "native/OrvoPlugin.h"

namespace orvo {

namespace {

// Alerts through the plugin. The plugin shows alerts one after another and answers them in
// that order, so answers are matched to the alerts first in, first out: each reaches its own.
class NativeAlertDialog : public AlertDialogImpl {
  public:
    bool IsSupported() override { return true; }
    void Show(const std::optional<std::string>& title, const std::string& message, int buttons,
              AlertDialogCallback callback) override {
        // Queued before the plugin is called, so an answer finds its callback however soon it
        // comes. An empty callback is queued too: without its place, the next answer would go to
        // the wrong alert.
        Pending().push_back(std::move(callback));
        OrvoAlertDialog_Show(title ? title->c_str() : nullptr, message.c_str(), buttons, &OnAnswer);
    }

  private:
    // Static because the plugin takes a plain function pointer, which carries no object; the queue
    // also outlives a replaced implementation.
    static std::deque<AlertDialogCallback>& Pending() {
        static std::deque<AlertDialogCallback> pending;
        return pending;
    }
    static void OnAnswer(int result) {
        auto& pending = Pending();
        if (pending.empty()) return;
        // Taken out of the queue before it runs, so a callback may show another alert: that one
        // joins the end and cannot disturb this answer.
        AlertDialogCallback callback = std::move(pending.front());
        pending.pop_front();
        if (callback) callback(static_cast<AlertDialogResult>(result));
    }
};

class NativeShareDialog : public ShareDialogImpl {
  public:
    bool IsSupported() override { return true; }
    void Share(const std::string& text, const engine::Texture2D* image) override {
        const auto png = ShareDialog::EncodePng(image);
        // An image that fails to encode does not stop the text from being shared; only when both
        // are absent is there nothing to show.
        if (!png && text.empty()) return;
        OrvoShareDialog_Show(text.empty() ? nullptr : text.c_str(), png ? png->data() : nullptr,
                             png ? static_cast<int>(png->size()) : 0);
    }
};

class NativeStoreReview : public StoreReviewImpl {
  public:
    bool IsSupported() override { return true; }
    void Request() override { OrvoStoreReview_Request(); }
};

template <typename Base, typename Build>
Base& Made(std::unique_ptr<Base>& slot) {
    if (!slot) {
        FrameworkRoot::EnsureInitialized();
        slot = std::make_unique<Build>();
    }
    return *slot;
}

std::unique_ptr<AlertDialogImpl>& AlertSlot() {
    static std::unique_ptr<AlertDialogImpl> slot;
    return slot;
}
std::unique_ptr<ShareDialogImpl>& ShareSlot() {
    static std::unique_ptr<ShareDialogImpl> slot;
    return slot;
}
std::unique_ptr<StoreReviewImpl>& ReviewSlot() {
    static std::unique_ptr<StoreReviewImpl> slot;
    return slot;
}

// The encoder may deliver the PNG in several pieces, so each is appended to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Answers None, so a caller that waits for its callback can go on where the platform has no
// alerts.
void AlertDialogImpl::Show(const std::optional<std::string>&, const std::string&, int,
                           AlertDialogCallback callback) {
    if (callback) callback(AlertDialogResult::None);
}

AlertDialogImpl& AlertDialog::Implementation() {
    return Made<AlertDialogImpl, NativeAlertDialog>(AlertSlot());
}

void AlertDialog::SetImplementation(std::unique_ptr<AlertDialogImpl> implementation) {
    AlertSlot() = std::move(implementation);
}

bool AlertDialog::IsSupported() {
    return Implementation().IsSupported();
}

void AlertDialog::Show(const std::optional<std::string>& title, const std::string& message,
                       AlertDialogButtons buttons, AlertDialogCallback callback) {
    Show(title, message, static_cast<int>(buttons), std::move(callback));
}

void AlertDialog::Show(const std::string& message, AlertDialogButtons buttons,
                       AlertDialogCallback callback) {
    Show(std::nullopt, message, static_cast<int>(buttons), std::move(callback));
}

void AlertDialog::Show(const std::optional<std::string>& title, const std::string& message,
                       int buttons, AlertDialogCallback callback) {
    Implementation().Show(title, message, buttons, std::move(callback));
}

ShareDialogImpl& ShareDialog::Implementation() {
    return Made<ShareDialogImpl, NativeShareDialog>(ShareSlot());
}

void ShareDialog::SetImplementation(std::unique_ptr<ShareDialogImpl> implementation) {
    ShareSlot() = std::move(implementation);
}

bool ShareDialog::IsSupported() {
    return Implementation().IsSupported();
}

void ShareDialog::Share(const std::string& text, const engine::Texture2D* image) {
    // Checked before the implementation is fetched, so an empty request does not cause one to be
    // made.
    if (text.empty() && image == nullptr) return;
    Implementation().Share(text, image);
}

std::optional<std::vector<std::uint8_t>> ShareDialog::EncodePng(const engine::Texture2D* image) {
    if (image == nullptr) return std::nullopt;
    try {
        const int width = image->width();
        const int height = image->height();
        std::vector<std::uint8_t> rgba;
        // Widened before multiplying, so a large image does not overflow int. A 2 by 3 image needs
        // 2 * 3 * 4 = 24 bytes.
        rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        // Textures keep their rows bottom up; PNG rows run top down.
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color32 c = image->GetPixel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        std::vector<std::uint8_t> png;
        // The size is tested first, so an empty image never reaches the encoder. Four channels
        // make a row width * 4 bytes, 8 for a width of 2. The throw lands in the catch below,
        // which gives this failure the same log entry and nullopt as an error while reading
        // pixels.
        if (width <= 0 || height <= 0 ||
            stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, rgba.data(), width * 4) ==
                0) {
            throw engine::EngineException("ShareDialog::EncodePng: the image cannot be encoded");
        }
        return png;
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        return std::nullopt;
    }
}

StoreReviewImpl& StoreReview::Implementation() {
    return Made<StoreReviewImpl, NativeStoreReview>(ReviewSlot());
}

void StoreReview::SetImplementation(std::unique_ptr<StoreReviewImpl> implementation) {
    ReviewSlot() = std::move(implementation);
}

bool StoreReview::IsSupported() {
    return Implementation().IsSupported();
}

void StoreReview::Request() {
    Implementation().Request();
}

}  // namespace orvo
