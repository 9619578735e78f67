#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace native {

// Runs work somewhere else than the caller.
class Executor {
  public:
    virtual ~Executor() = default;
    virtual void Run(std::function<void()> work) = 0;
};

// One worker thread that runs the work in the order given; it finishes what is queued before
// it stops.
class WorkerExecutor : public Executor {
  public:
    WorkerExecutor();
    ~WorkerExecutor() override;
    void Run(std::function<void()> work) override;

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

// Keeps the work until the owner runs it (tests).
class ManualExecutor : public Executor {
  public:
    void Run(std::function<void()> work) override;
    // Run what is queued, including work queued meanwhile; return how many ran.
    int RunAll();
    int Pending();

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace native
