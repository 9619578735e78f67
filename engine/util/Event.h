#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {

// Identifies one subscription of an Event; a default token refers to none.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

// A multicast event. Handlers run in the order they were added.
//
// Raising is safe against changes from inside a handler: a handler added while the event is
// being raised is first called by the next raise; a handler removed while it is being raised is
// not called if it has not been reached yet. Raising again from a handler is allowed, and so is
// destroying the Event itself: the raise in progress keeps the handler list alive until it ends.
//
// A handler that throws stops the raise: the exception propagates out of Invoke and the handlers
// after it are not called for this raise. The engine's frame loop catches and logs it, as it
// does for every exception thrown out of game code.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Subscribe a handler; an empty handler raises ArgumentNullException.
    EventToken Add(Handler handler) {
        if (!handler) throw ArgumentNullException("Event::Add: the handler is empty");
        State& state = GetState();
        const EventToken token{state.nextId++};
        state.entries.push_back({token, std::make_shared<Handler>(std::move(handler)), false});
        return token;
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    // Unsubscribe; return false when the token is not (or no longer) subscribed.
    bool Remove(EventToken token) {
        if (!state_ || !token) return false;
        for (auto& entry : state_->entries) {
            if (entry.token == token && !entry.removed) {
                entry.removed = true;
                state_->removedCount++;
                if (state_->raiseDepth == 0) state_->Compact();
                return true;
            }
        }
        return false;
    }
    bool operator-=(EventToken token) { return Remove(token); }

    // Unsubscribe every handler.
    void Clear() {
        if (!state_) return;
        for (auto& entry : state_->entries) {
            if (!entry.removed) {
                entry.removed = true;
                state_->removedCount++;
            }
        }
        if (state_->raiseDepth == 0) state_->Compact();
    }

    // Call every subscribed handler with the arguments.
    void Invoke(Args... args) {
        InvokeEach([&](Handler& handler) { handler(args...); });
    }
    // Raise with the same rules as Invoke, but hand each subscribed handler to call, which runs
    // it (call(handler)). Lets a caller wrap every handler, for example to catch per handler.
    template <class Call>
    void InvokeEach(Call&& call) {
        if (!state_) return;
        const std::shared_ptr<State> state = state_;
        const std::size_t count = state->entries.size();
        RaiseScope scope(*state);
        for (std::size_t i = 0; i < count; ++i) {
            if (state->entries[i].removed) continue;
            // The handler object stays alive while it runs even if it removes itself.
            const std::shared_ptr<Handler> handler = state->entries[i].handler;
            call(*handler);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    // Return whether any handler is subscribed.
    bool HasHandlers() const { return HandlerCount() > 0; }
    // Return how many handlers are subscribed.
    int HandlerCount() const {
        return state_ ? static_cast<int>(state_->entries.size() - state_->removedCount) : 0;
    }

  private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> handler;
        bool removed;
    };
    struct State {
        std::vector<Entry> entries;
        std::size_t removedCount = 0;
        int raiseDepth = 0;
        std::uint64_t nextId = 1;

        void Compact() {
            if (removedCount == 0) return;
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            removedCount = 0;
        }
    };
    // Entries are only erased once no raise is walking them.
    struct RaiseScope {
        explicit RaiseScope(State& s) : state(s) { ++state.raiseDepth; }
        ~RaiseScope() {
            if (--state.raiseDepth == 0) state.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        State& state;
    };

    State& GetState() {
        if (!state_) state_ = std::make_shared<State>();
        return *state_;
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
