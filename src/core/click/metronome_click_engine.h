#pragma once

#include "core/logging/log_rate_limiter.h"
#include "core/click/metronome_beat_tick.h"
#include "core/click/metronome_click_engine_config.h"
#include "core/click/metronome_click_output.h"
#include "core/click/metronome_drift_compensator.h"
#include "core/click/metronome_run_clock.h"
#include "core/click/metronome_scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

// Plays a metronome click in real time: walks bars, beats and pulses, sounds each pulse through the
// click output, reports it to the tick callback and times the next pulse on a fixed grid measured from
// the start of the run. Plays one configuration for as long as it runs, or one configuration per bar
// (the last one repeating). A run never ends by itself; the caller stops it, also from inside a tick.
//
// Everything runs on the UI loop: start, retune, stop, the output calls and the tick callback.
//
// Injection: the scheduler times the pulses (default: a PrecisionMetronomeScheduler of its own); the run
// clock is the time base of the grid (default: a StopwatchMetronomeRunClock). The engine only calls
// reset/start/stop/elapsed on the clock, so a clock that follows an audio output's frame counter keeps
// the grid in the output's time; currentPulseDueTime() then tells an output where to place a click.
//
// Errors: an output or tick callback error on a scheduled pulse is logged SEVERE "Unhandled async
// error." (at most once per few seconds) and the run goes on on its grid; an error on the first pulse
// inside start leaves the engine idle and is rethrown.
class MetronomeClickEngine {
public:
    using TickCallback = std::function<void(const MetronomeBeatTick&)>;

    struct StartOptions {
        std::optional<std::vector<MetronomeClickEngineConfig>> configSequence;  // one per bar of the run
        TickCallback onTick;
    };

    explicit MetronomeClickEngine(std::shared_ptr<MetronomeClickOutput> output,
                                  std::shared_ptr<MetronomeScheduler> scheduler = nullptr,
                                  std::shared_ptr<MetronomeRunClock> runClock = nullptr);
    ~MetronomeClickEngine();
    MetronomeClickEngine(const MetronomeClickEngine&) = delete;
    MetronomeClickEngine& operator=(const MetronomeClickEngine&) = delete;

    // Starts a run at bar 1, beat 1, pulse 1; the first pulse has sounded and been reported when it
    // returns. config is validated, then every element of the sequence; with a sequence, config's values
    // are otherwise ignored. StateError when already running, ArgumentError for a value below 1 or an
    // empty sequence; nothing changes on either.
    void start(const MetronomeClickEngineConfig& config, StartOptions options = {});

    // Replaces the configuration from the next pulse on, keeping the run, its counters and its grid: the
    // wait already scheduled, and the counting of the pulse just played, stay with the old settings. Bar
    // n of the run then plays element n - 1 of the new sequence (the last one repeating), or config
    // when there is none. If the new settings have fewer pulses or beats than the counters have reached,
    // the next pulse begins the next beat or bar
    // (a new bar at its first pulse, so its downbeat sounds). May be called from inside the tick callback. Same
    // validation as start; StateError "Metronome click engine is not running." while idle.
    void retune(const MetronomeClickEngineConfig& config,
                std::optional<std::vector<MetronomeClickEngineConfig>> configSequence = std::nullopt);

    // Ends the run; harmless when idle.
    void stop();

    bool isRunning() const noexcept { return current_ != nullptr; }

    // Due time, on the run clock, of the pulse being emitted (during an output call or a tick), or of the
    // last pulse emitted. Pulse k of a run is due at the sum of the intervals of the pulses before it.
    std::chrono::microseconds currentPulseDueTime() const noexcept { return pulseDueTime_; }

private:
    using ConfigPtr = std::shared_ptr<const MetronomeClickEngineConfig>;
    using ConfigSequence = std::shared_ptr<const std::vector<MetronomeClickEngineConfig>>;

    static void validate(const MetronomeClickEngineConfig& config,
                         const std::optional<std::vector<MetronomeClickEngineConfig>>& configSequence);
    ConfigPtr configForBar(int barIndex) const;
    void emitCurrentPulse(bool guardErrors);
    void sound(AccentLevel accent);
    void advance();
    void scheduleNext();
    void handlePulse(std::uint64_t generation);
    void report(std::exception_ptr error);

    const std::shared_ptr<MetronomeClickOutput> output_;
    const std::shared_ptr<MetronomeScheduler> scheduler_;
    const std::shared_ptr<MetronomeRunClock> runClock_;
    MetronomeDriftCompensator drift_;
    std::shared_ptr<MetronomeScheduledTask> pendingPulse_;

    ConfigPtr current_;           // the bar being played; the engine runs exactly while it holds one
    ConfigPtr baseConfig_;        // used for every bar when there is no sequence
    ConfigSequence sequence_;
    std::shared_ptr<const TickCallback> onTick_;
    int barIndex_ = 1;
    int beatIndex_ = 1;
    int pulseIndex_ = 1;
    std::chrono::microseconds pulseDueTime_{0};
    std::uint64_t generation_ = 0;  // one per start, so a stale pulse chain can never continue
    LogRateLimiter errorLog_;
};

}  // namespace orvanta
