#pragma once

namespace timecontrol {

// What a timeline asks of its recorder timeline.
class RecorderInterface {
  public:
    // The message a recorder timeline sends its timeline's object when a rewind has used up
    // the history.
    static constexpr const char* RewindExhaustedMessage = "OnRewindExhausted";

    virtual ~RecorderInterface() = default;

    // Discard the history and start recording afresh.
    virtual void Reset() = 0;
    // Return the estimated bytes of a full history.
    virtual int EstimateMemoryUsage() const = 0;
};

}  // namespace timecontrol
