/*
 * Collects callbacks posted from any thread and runs them in batches. Post and Clear change the
 * list under the mutex; Drain swaps it out under the same mutex, then calls the items with the
 * lock released. The draining_ flag turns away a nested or overlapping Drain.
 */
#include "engine/util/MainThreadQueue.h"

#include <exception>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) throw ArgumentNullException("MainThreadQueue::Post: the work item is empty");
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (draining_) return 0;
        draining_ = true;
        // Items can call Post without deadlock because the batch runs outside this lock; the swap
        // leaves pending_ empty for their new work.
        batch.swap(pending_);
    }
    // Cleared on every way out, so a throwing log sink cannot leave the queue stuck.
    struct DrainingScope {
        MainThreadQueue& queue;
        ~DrainingScope() {
            std::lock_guard lock(queue.mutex_);
            queue.draining_ = false;
        }
    } scope{*this};
    int ran = 0;
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("MainThreadQueue: a work item threw something that is no exception");
        }
        // An item that threw counts as run too.
        ++ran;
    }
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

}  // namespace engine
