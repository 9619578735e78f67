#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace orvo {

// The key of an object entry: UTF-8 text that reads like a std::string. Short keys are kept
// inline; a longer one is a heap copy, or, in an object a reader made, lies in that reader's
// arena, which the object holds. A copy always owns its text.
class JsonKey {
  public:
    // Keys up to this many bytes are kept inline.
    static constexpr std::size_t kInlineSize = 16;

    JsonKey() noexcept : inline_{}, size_(0), storage_(Storage::Inline) {}
    // Copy the text.
    explicit JsonKey(std::string_view text);
    JsonKey(const JsonKey& other) : JsonKey(other.View()) {}
    JsonKey(JsonKey&& other) noexcept { Take(other); }
    JsonKey& operator=(const JsonKey& other);
    JsonKey& operator=(JsonKey&& other) noexcept {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~JsonKey() { Free(); }

    // Keep short text inline and refer to longer text, which must outlive the key and its moves
    // (the arena of the object that holds it). Readers hand over at most their 64 MiB input.
    static JsonKey Borrowing(std::string_view text) noexcept {
        JsonKey key;
        key.size_ = static_cast<std::uint32_t>(text.size());
        if (text.size() <= kInlineSize) {
            if (!text.empty()) std::memcpy(key.inline_, text.data(), text.size());
        } else {
            key.text_ = text.data();
            key.storage_ = Storage::Borrowed;
        }
        return key;
    }

    std::string_view View() const noexcept { return {data(), size_}; }
    operator std::string_view() const noexcept { return View(); }  // NOLINT: reads as a string
    operator std::string() const { return std::string(View()); }   // NOLINT: reads as a string
    const char* data() const noexcept { return storage_ == Storage::Inline ? inline_ : text_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    friend bool operator==(const JsonKey& a, const JsonKey& b) noexcept {
        return a.View() == b.View();
    }
    friend bool operator==(const JsonKey& a, std::string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const JsonKey& a, const std::string& b) noexcept {
        return a.View() == b;
    }
    friend bool operator==(const JsonKey& a, const char* b) noexcept { return a.View() == b; }
    friend std::string operator+(const JsonKey& a, std::string_view b) {
        std::string text(a.View());
        return text.append(b);
    }
    friend std::string operator+(std::string_view a, const JsonKey& b) {
        std::string text(a);
        return text.append(b.View());
    }
    friend std::ostream& operator<<(std::ostream& out, const JsonKey& key) {
        return out << key.View();
    }

  private:
    enum class Storage : std::uint8_t { Inline, Borrowed, Owned };

    void Free() noexcept {
        if (storage_ == Storage::Owned) delete[] text_;
    }
    // Take the text of other, which is left empty.
    void Take(JsonKey& other) noexcept {
        std::memcpy(inline_, other.inline_, kInlineSize);
        size_ = other.size_;
        storage_ = other.storage_;
        other.size_ = 0;
        other.storage_ = Storage::Inline;
    }

    union {
        char inline_[kInlineSize];
        const char* text_;
    };
    std::uint32_t size_;
    Storage storage_;
};

}  // namespace orvo
