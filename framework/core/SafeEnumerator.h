#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/util/Debug.h"

namespace orvo {

// Wraps an enumerator (anything with MoveNext() and Current()) so that an exception raised while
// advancing ends the enumeration instead of escaping: it is logged and kept.
template <typename Inner>
class SafeEnumerator {
  public:
    using Value = std::remove_cvref_t<decltype(std::declval<const Inner&>().Current())>;

    // Wrap inner, which may be null.
    explicit SafeEnumerator(std::shared_ptr<Inner> inner) : inner_(std::move(inner)) {}

    // Return the inner current value, or nullopt when there is no inner enumerator.
    std::optional<Value> Current() const {
        if (!inner_) return std::nullopt;
        return inner_->Current();
    }
    // Advance the inner enumerator; false at its end, without one, or when it raised.
    bool MoveNext() {
        if (!inner_) return false;
        try {
            return inner_->MoveNext();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
            error_ = std::current_exception();
        } catch (...) {
            engine::Debug::LogError(
                "SafeEnumerator: the inner enumerator raised a non-standard exception");
            error_ = std::current_exception();
        }
        return false;
    }
    // Forget the caught error; the inner enumerator is not reset.
    void Reset() { error_ = nullptr; }

    // Return whether an error was caught since construction or the last Reset.
    bool HasError() const { return error_ != nullptr; }
    // Return whether no error was caught.
    bool Succeeded() const { return !HasError(); }
    // Return the caught error, or null.
    std::exception_ptr Error() const { return error_; }

  private:
    std::shared_ptr<Inner> inner_;
    std::exception_ptr error_;
};

}  // namespace orvo
