/*
 * Runs jobs in order on a single background thread that the first submission starts. Submitters
 * and the thread share a queue and a stop flag under one mutex, and a condition variable tells the
 * thread when either has changed.
 */
#include "engine/tasks/worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/log/fatal_signal.h"

namespace engine::detail {

namespace {

// One thread is enough for the little the game moves off the main loop, and keeps jobs in order.
class WorkerThread {
public:
    ~WorkerThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Not joinable when no job was ever submitted.
        if (thread_.joinable()) thread_.join();
    }

    void Submit(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    void Run() {
        FatalSignalReport::CoverThisThread();
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Stopping alone does not end the loop: jobs still queued run first, and the
                // destructor waits for them.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run with the mutex released, so a job may submit another.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool stopping_ = false;
};

WorkerThread& Worker() {
    static WorkerThread worker;
    return worker;
}

}  // namespace

void SubmitToWorker(std::function<void()> job) { Worker().Submit(std::move(job)); }

}  // namespace engine::detail
