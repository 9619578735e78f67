#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvo {

// One batch of records to submit to a platform service and the status of that submission.
// Status 0: records wait to be submitted; 1: success (also new and empty operations); others are
// set by the service.
template <typename T>
class ServiceOperation {
  public:
    using Record = std::shared_ptr<T>;
    static constexpr std::int32_t kPending = 0;
    static constexpr std::int32_t kSucceeded = 1;

    // Return the records, or nullopt when none were given.
    const std::optional<std::vector<Record>>& Payload() const { return payload_; }
    // Store the records; the operation is pending when there is at least one, else succeeded.
    void SetPayload(std::optional<std::vector<Record>> records) {
        payload_ = std::move(records);
        status_ = IsEmpty() ? kSucceeded : kPending;
    }
    // Return the status code.
    std::int32_t Status() const { return status_; }
    // Store the status code and return this operation, for chaining.
    ServiceOperation& SetStatus(std::int32_t code) {
        status_ = code;
        return *this;
    }

    // Return whether there are no records (none given, or an empty array).
    bool IsEmpty() const { return !payload_ || payload_->empty(); }
    // Return whether the records wait to be submitted.
    bool IsPending() const { return status_ == kPending; }
    // Return whether the submission succeeded.
    bool IsSucceeded() const { return status_ == kSucceeded; }
    // Return whether the submission succeeded or there was nothing to submit.
    bool IsSucceededOrEmpty() const { return IsSucceeded() || IsEmpty(); }
    // The same as IsSucceededOrEmpty, under the name the platform services use.
    bool IsDone() const { return IsSucceededOrEmpty(); }

  private:
    std::optional<std::vector<Record>> payload_;
    std::int32_t status_ = kSucceeded;
};

}  // namespace orvo
