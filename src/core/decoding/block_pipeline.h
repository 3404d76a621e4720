#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace orvanta {

// Hands blocks of samples from the thread that fills them to a consumer on a thread of its own,
// so that decoding on one and resampling and storing on the other run at once. A few blocks
// circulate: take() waits while all of them are filled and not yet consumed. What the consumer
// throws comes back from the next take() or from finish().
class BlockPipeline {
public:
    using Consumer = std::function<void(std::span<const float> block)>;

    explicit BlockPipeline(Consumer consumer);
    // Without finish(): stops after the block being consumed and drops the rest.
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // An empty block to fill (its room kept from earlier rounds).
    std::vector<float> take();
    // Queues a filled block for the consumer, after those given before.
    void give(std::vector<float> block);
    // Waits until every block given is consumed and stops the thread; the consumer's state is
    // then the caller's again.
    void finish();

private:
    static constexpr std::size_t kBlocks = 4;

    void run();

    Consumer consumer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<float>> free_;
    std::deque<std::vector<float>> filled_;
    bool ending_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace orvanta
