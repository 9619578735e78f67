/*
 * Connects a behaviour to the running Runtime's coroutine scheduler, using the behaviour's
 * instance id as the owner key: StartCoroutine registers under it and StopAllCoroutines stops by
 * it.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

CoroutineScheduler& Scheduler() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr)
        throw InvalidOperationException("No engine runtime is running (create an engine::Runtime)");
    return runtime->coroutines();
}

}  // namespace

MonoBehaviour::~MonoBehaviour() = default;

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine coroutine) {
    // Tested before the scheduler is fetched, so a refused start logs and returns a null handle
    // even with no runtime.
    if (!gameObject().activeInHierarchy() || isBeingDestroyed()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive or being destroyed");
        return {};
    }
    return Scheduler().Start(std::move(coroutine), static_cast<std::uint64_t>(GetInstanceID()));
}

void MonoBehaviour::StopCoroutine(CoroutineHandle handle) {
    // Returning early lets a null handle be stopped without a runtime, where Scheduler() would
    // throw.
    if (handle.IsNull()) return;
    Scheduler().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
    Scheduler().StopAll(static_cast<std::uint64_t>(GetInstanceID()));
}

}  // namespace engine
