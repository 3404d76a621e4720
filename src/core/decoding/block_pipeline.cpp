/*
 * A producer loops take, fill, give and ends with finish, while the thread started here runs the
 * consumer. The four vectors move between free_, filled_ and that thread under mutex_, and
 * changed_ wakes both sides.
 */
#include "core/decoding/block_pipeline.h"

namespace orvanta {

BlockPipeline::BlockPipeline(Consumer consumer) : consumer_(std::move(consumer)), free_(kBlocks) {
    thread_ = std::thread([this] { run(); });
}

BlockPipeline::~BlockPipeline() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        // abandoned_ makes run() return at its next wake even while blocks are still queued, so
        // the queued blocks are never consumed.
        abandoned_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::vector<float> BlockPipeline::take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    std::vector<float> block = std::move(free_.back());
    free_.pop_back();
    block.clear();
    return block;
}

void BlockPipeline::give(std::vector<float> block) {
    {
        const std::lock_guard lock(mutex_);
        filled_.push_back(std::move(block));
    }
    changed_.notify_all();
}

void BlockPipeline::finish() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
}

void BlockPipeline::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !filled_.empty() || ending_; });
        // Once a consumer call has failed, later blocks are skipped; an empty filled_ with ending_
        // set means every block given has been consumed.
        if (abandoned_ || failure_ || filled_.empty()) return;
        std::vector<float> block = std::move(filled_.front());
        filled_.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            consumer_(block);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // The block goes back to free_ even when the consumer threw, so a take() waiting for room
        // wakes and rethrows.
        failure_ = failure;
        free_.push_back(std::move(block));
        changed_.notify_all();
    }
}

}  // namespace orvanta
