/*
 * Feeds posted jobs to one thread through a queue guarded by a mutex and a condition variable.
 * Stop sets a flag that makes later posts a no-op, and the thread leaves only once the queue is
 * empty, so jobs posted before stop still run.
 */
#include "core/db/database_worker.h"

namespace orvanta {

DatabaseWorker::DatabaseWorker() : thread_([this] { run(); }) {}

DatabaseWorker::~DatabaseWorker() { stop(); }

void DatabaseWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void DatabaseWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable() && !isWorkerThread()) thread_.join();
}

void DatabaseWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Reached with an empty queue only when stopping.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace orvanta
