#pragma once

#include <string>
#include <unordered_set>

#include "timecontrol/clocks/Clock.h"

namespace timecontrol {

class Timeline;

// A clock registered under a key in the Timekeeper, which any clock or timeline can follow by
// that key. It keeps the clocks and timelines that follow it, for bookkeeping only: its own
// computation never reads them.
class GlobalClock : public Clock {
  public:
    GlobalClock() = default;

    const std::string& GetKey() const noexcept { return key_; }
    // Set the key; the Timekeeper's registration does not follow.
    void SetKey(std::string key) { key_ = std::move(key); }

    // Add or remove a follower; a repeat or an absent member is ignored.
    virtual void RegisterTimeline(Timeline& timeline);
    virtual void UnregisterTimeline(Timeline& timeline);
    virtual void RegisterClock(Clock& clock);
    virtual void UnregisterClock(Clock& clock);

    // Return whether the timeline or clock follows this clock.
    bool HasTimeline(const Timeline& timeline) const;
    bool HasClock(const Clock& clock) const;
    int timelineCount() const noexcept { return static_cast<int>(timelines_.size()); }
    int clockCount() const noexcept { return static_cast<int>(clocks_.size()); }

  private:
    // Followers remove themselves when they are destroyed, so no entry outlives its object.
    std::unordered_set<const Clock*> clocks_;
    std::unordered_set<const Timeline*> timelines_;
    std::string key_;
};

}  // namespace timecontrol
