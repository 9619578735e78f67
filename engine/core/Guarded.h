#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/util/Debug.h"
#include "engine/util/Event.h"

namespace engine {

// Run fn; whatever it throws is logged and swallowed, so one failing message, hook or callback
// never stops the frame. `source` names what ran, for exceptions that are not std::exception.
template <class Fn>
void Guarded(Fn&& fn, const char* source) {
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& exception) {
        Debug::LogException(exception);
    } catch (...) {
        Debug::LogError(std::string("Unknown exception thrown by ") + source);
    }
}

// Raise the event handler by handler, each under Guarded: a throwing handler is logged and the
// handlers after it still run. For events whose handlers belong to unrelated callers.
template <class... Args, class... Given>
void GuardedInvoke(Event<Args...>& event, const char* source, Given&&... args) {
    event.InvokeEach([&](typename Event<Args...>::Handler& handler) {
        Guarded([&] { handler(args...); }, source);
    });
}

}  // namespace engine
