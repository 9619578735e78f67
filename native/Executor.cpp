/*
 * Runs queued work either on a background thread or when the owner calls RunAll. Both take one
 * item at a time under the mutex and run it after unlocking, so work may itself call Run.
 */
#include "native/Executor.h"

#include <exception>

#include "native/OrvoLog.h"

namespace native {

namespace {
// Logs a std::exception and returns, so the next task still runs; an exception escaping a thread
// would end the process.
void RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        OrvoLog::Foundation().Error(std::string("A background task failed: ") + e.what());
    }
}
}  // namespace

// thread_ is declared last, so the mutex and queue exist before Loop uses them.
WorkerExecutor::WorkerExecutor() : thread_([this] { Loop(); }) {}

WorkerExecutor::~WorkerExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WorkerExecutor::Run(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void WorkerExecutor::Loop() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue here means stopping_ is set, so queued work is finished first.
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        RunGuarded(work);
    }
}

void ManualExecutor::Run(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

int ManualExecutor::RunAll() {
    int ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return ran;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        RunGuarded(work);
        ++ran;
    }
}

int ManualExecutor::Pending() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

}  // namespace native
