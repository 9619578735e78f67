#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace orvo {

// The button sets of an alert.
enum class AlertDialogButtons : int { Ok = 0, OkCancel = 1, YesNo = 2, YesNoCancel = 3 };
// What an alert answers: 0 no alert was shown, 1 OK or Yes, 2 No, 3 Cancel.
enum class AlertDialogResult : int { None = 0, OkOrYes = 1, No = 2, Cancel = 3 };
using AlertDialogCallback = std::function<void(AlertDialogResult)>;

// The platform's alerts; this base is a platform without them.
class AlertDialogImpl {
  public:
    virtual ~AlertDialogImpl() = default;
    virtual bool IsSupported() { return false; }
    virtual void Show(const std::optional<std::string>&, const std::string&, int buttons,
                      AlertDialogCallback callback);
};

// A native alert with up to three buttons that answers which one was pressed, always after
// Show has returned.
class AlertDialog {
  public:
    static bool IsSupported();
    static void Show(const std::optional<std::string>& title, const std::string& message,
                     AlertDialogButtons buttons, AlertDialogCallback callback);
    static void Show(const std::string& message, AlertDialogButtons buttons,
                     AlertDialogCallback callback);
    // Show with a raw button-set value (values outside the sets answer None).
    static void Show(const std::optional<std::string>& title, const std::string& message,
                     int buttons, AlertDialogCallback callback);
    static void SetImplementation(std::unique_ptr<AlertDialogImpl> implementation);

  private:
    static AlertDialogImpl& Implementation();
};

// The platform's sharing; this base is a platform without it.
class ShareDialogImpl {
  public:
    virtual ~ShareDialogImpl() = default;
    virtual bool IsSupported() { return false; }
    virtual void Share(const std::string&, const engine::Texture2D*) {}
};

// Shares a text and/or an image with the platform's share sheet.
class ShareDialog {
  public:
    static bool IsSupported();
    // Nothing for an empty text and no image.
    static void Share(const std::string& text, const engine::Texture2D* image);
    // Return the image as PNG bytes, or nullopt for no image or a failed encoding (logged).
    static std::optional<std::vector<std::uint8_t>> EncodePng(const engine::Texture2D* image);
    static void SetImplementation(std::unique_ptr<ShareDialogImpl> implementation);

  private:
    static ShareDialogImpl& Implementation();
};

// The platform's store review; this base is a platform without it.
class StoreReviewImpl {
  public:
    virtual ~StoreReviewImpl() = default;
    virtual bool IsSupported() { return false; }
    virtual void Request() {}
};

// Asks the platform's store to let the player rate the game; the platform decides whether
// anything is shown.
class StoreReview {
  public:
    static bool IsSupported();
    static void Request();
    static void SetImplementation(std::unique_ptr<StoreReviewImpl> implementation);

  private:
    static StoreReviewImpl& Implementation();
};

}  // namespace orvo
