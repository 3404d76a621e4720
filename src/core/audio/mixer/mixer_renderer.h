#pragma once

#include "core/audio/mixer/master_limiter.h"
#include "core/audio/mixer/mixer_messages.h"
#include "core/audio/mixer/output_backend.h"
#include "core/audio/mixer/output_clock.h"
#include "core/audio/mixer/spsc_ring.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orvanta::mixer {

inline constexpr int kMaxVoices = 128;
inline constexpr std::size_t kCommandRingCapacity = 1024;
// Every voice reports its end once before its slot is used again, so the event ring can
// never overflow.
inline constexpr std::size_t kEventRingCapacity = 256;
static_assert(kEventRingCapacity >= kMaxVoices);

using CommandRing = SpscRing<MixerCommand, kCommandRingCapacity>;
using EventRing = SpscRing<MixerEvent, kEventRingCapacity>;

// The audio thread's half of the mixer: a fixed array of voices, the commands waiting
// for their frame, the master volume and limiter. render() is the whole callback: it
// takes the commands, mixes every voice with each change placed at its exact frame,
// and reports ended voices. It never allocates, locks, logs or frees.
class MixerRenderer final : public RenderCallback {
public:
    MixerRenderer(CommandRing& commands, EventRing& events, OutputClock& clock, int sampleRate);

    // Fills frames of interleaved stereo; nowNanos is when the callback runs on the
    // clock that readers of the output clock use.
    void render(float* out, int frames, std::int64_t nowNanos) noexcept override;

    // With no callback running (the device closed): takes the remaining commands, ends
    // every voice and tells the clock that it stands still.
    void shutDown(std::int64_t nowNanos) noexcept;
    // With no callback running: applies the waiting commands (volume, limiter) at once.
    void applyWhileStopped() noexcept { takeCommands(frame_); }
    // With no callback running: the clock stands still at the current frame.
    void pauseClock(std::int64_t nowNanos) noexcept;

    std::uint64_t lateCommands() const noexcept { return late_.load(std::memory_order_relaxed); }
    // The most frames by which a callback came before the clock expected it.
    std::int64_t largestCallbackLead() const noexcept { return largestLead_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        bool active = false;
        bool paused = false;
        std::uint32_t generation = 0;
        PcmView pcm;
        float volume = 1.0f;
        bool ignoresMasterVolume = false;
        std::int64_t position = 0;    // next source frame
        std::int64_t startFrame = 0;  // first output frame at which it may sound
    };
    // A pause, resume or stop waiting for its frame.
    struct PendingChange {
        std::int64_t frame;
        std::uint64_t order;
        std::uint16_t slot;
        std::uint32_t generation;
        bool paused;
        bool stops;
    };
    static constexpr int kMaxPending = 512;

    void takeCommands(std::int64_t bufferStart) noexcept;
    void apply(const MixerCommand& command, std::int64_t bufferStart) noexcept;
    int earliestPendingBefore(std::int64_t endFrame) const noexcept;
    void mixVoices(float* out, std::int64_t bufferStart, int from, int to) noexcept;
    void endVoice(int slot) noexcept;
    void countLate() noexcept { late_.store(late_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    bool matches(int slot, std::uint32_t generation) const noexcept {
        return slot < kMaxVoices && voices_[slot].active && voices_[slot].generation == generation;
    }

    CommandRing& commands_;
    EventRing& events_;
    OutputClock& clock_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<PendingChange, kMaxPending> pending_{};
    int pendingCount_ = 0;
    std::uint64_t pendingOrder_ = 0;
    float globalVolume_ = 1.0f;
    MasterLimiter limiter_;
    std::int64_t frame_ = 0;
    std::int64_t lastNanos_ = -1;
    std::int64_t lastFrames_ = 0;
    std::atomic<std::uint64_t> late_{0};
    std::atomic<std::int64_t> largestLead_{0};
    int sampleRate_;
};

}  // namespace orvanta::mixer
