#include "core/decoding/block_pipeline.h"

#include "core/async/cancellation_token.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace orvanta {
namespace {

// Blocks arrive whole and in order, however far the filler runs ahead of the consumer.
TEST(BlockPipeline, ConsumesEveryBlockInOrder) {
    std::vector<float> out;
    BlockPipeline pipeline([&](std::span<const float> block) { out.insert(out.end(), block.begin(), block.end()); });
    std::vector<float> expected;
    for (int i = 0; i < 200; ++i) {
        std::vector<float> block = pipeline.take();
        EXPECT_TRUE(block.empty());
        block.resize(static_cast<std::size_t>(1 + i % 7));
        std::iota(block.begin(), block.end(), static_cast<float>(expected.size()));
        expected.insert(expected.end(), block.begin(), block.end());
        pipeline.give(std::move(block));
    }
    pipeline.finish();
    EXPECT_EQ(out, expected);
}

// What the consumer throws reaches the filler, from take() while it goes on or from finish();
// a pipeline dropped unfinished stops without waiting for blocks nobody will consume.
TEST(BlockPipeline, ConsumerFailureReachesTheFillerAndAnAbandonedPipelineStops) {
    struct Case {
        const char* label;
        int failingBlock;  // -1: never
        bool finish;
    };
    for (const Case& c : std::vector<Case>{{"fails early", 0, true}, {"fails late", 9, true}, {"abandoned", -1, false}}) {
        SCOPED_TRACE(c.label);
        int consumed = 0;
        bool thrown = false;
        {
            BlockPipeline pipeline([&](std::span<const float>) {
                if (consumed++ == c.failingBlock) throw CancelledError();
            });
            try {
                for (int i = 0; i < 10; ++i) pipeline.give(pipeline.take());
                if (c.finish) pipeline.finish();
            } catch (const CancelledError&) {
                thrown = true;
            }
        }
        EXPECT_EQ(thrown, c.failingBlock >= 0);
        if (c.failingBlock >= 0) {
            EXPECT_EQ(consumed, c.failingBlock + 1);
        }
    }
}

}  // namespace
}  // namespace orvanta
