/*
 * Serves the clock queries from the TimeState of the current world, so a reading is whatever was
 * last stored there. The setters check their argument before they write it, which keeps a refused
 * value out of the state. Only the realtime readings go past that state to the running Runtime.
 * Both routes raise InvalidOperationException when there is nothing current to ask.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TimeState& State() {
    return World::Current().time();
}

void RequirePositive(const char* what, float value) {
    // NaN makes the comparison false, so the negated form refuses it together with 0 and
    // negatives; isfinite then stops positive infinity.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException(std::string("Time.") + what + " must be above 0, not " +
                                          std::to_string(value));
}

}  // namespace

float Time::deltaTime() {
    return State().deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return State().smoothDeltaTime;
}
float Time::timeScale() {
    return State().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Unlike the step lengths, 0 is accepted here: it stops scaled time.
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw ArgumentOutOfRangeException("Time.timeScale must be 0 or above, not " +
                                          std::to_string(scale));
    State().timeScale = scale;
}

float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    RequirePositive("fixedDeltaTime", seconds);
    State().fixedDeltaTime = seconds;
}

float Time::maximumDeltaTime() {
    return State().maximumDeltaTime;
}

void Time::SetMaximumDeltaTime(float seconds) {
    RequirePositive("maximumDeltaTime", seconds);
    State().maximumDeltaTime = seconds;
}

float Time::time() {
    return static_cast<float>(State().time);
}
double Time::timeAsDouble() {
    return State().time;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

double Time::realtimeSinceStartupAsDouble() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr)
        throw InvalidOperationException("No engine runtime is running (create an engine::Runtime)");
    return runtime->realtimeSinceStartup();
}

float Time::timeSinceLevelLoad() {
    const TimeState& state = State();
    // Subtract in double and narrow last. With time 100000.001 and a load at 100000 this gives
    // about 0.001, while floats of that size lie 1/128 apart and would give 0.
    return static_cast<float>(state.time - state.levelLoadTime);
}

int Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedTimeStep() {
    return State().inFixedTimeStep;
}

}  // namespace engine
