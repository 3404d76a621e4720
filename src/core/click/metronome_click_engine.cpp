/*
 * Drives a run as a chain of scheduled pulses. start emits the first pulse synchronously and
 * schedules the next one. Each scheduled handlePulse then advances the counters, emits the pulse
 * and schedules again. The generation counter ties every scheduled callback to the start that made
 * it, so a callback left over from an earlier run returns without effect. current_ is also the
 * running flag, and every emit re-reads the bar's configuration, so a retune takes effect on the
 * next pulse.
 */
#include "core/click/metronome_click_engine.h"

#include "core/async/async_guard.h"
#include "core/click/precision_metronome_scheduler.h"
#include "core/click/stopwatch_metronome_run_clock.h"
#include "core/errors/orvanta_error.h"

namespace orvanta {

// A null scheduler or run clock is replaced by a default. Only the output is required, and it is
// checked after the members are built.
MetronomeClickEngine::MetronomeClickEngine(std::shared_ptr<MetronomeClickOutput> output,
                                           std::shared_ptr<MetronomeScheduler> scheduler,
                                           std::shared_ptr<MetronomeRunClock> runClock)
    : output_(std::move(output)),
      scheduler_(scheduler ? std::move(scheduler) : std::make_shared<PrecisionMetronomeScheduler>()),
      runClock_(runClock ? std::move(runClock) : std::make_shared<StopwatchMetronomeRunClock>()) {
    if (!output_) throw ArgumentError(QStringLiteral("output"), QStringLiteral("must not be null"), "null");
}

// Stopping here cancels the pending pulse, whose callback captures this, before the engine's
// memory goes.
MetronomeClickEngine::~MetronomeClickEngine() { stop(); }

// config is checked even when a sequence replaces it. An empty sequence is refused because
// configForBar would then clamp to index -1.
void MetronomeClickEngine::validate(const MetronomeClickEngineConfig& config,
                                    const std::optional<std::vector<MetronomeClickEngineConfig>>& configSequence) {
    validateClickConfig(config);
    if (!configSequence) return;
    if (configSequence->empty()) {
        throw ArgumentError(QStringLiteral("configSequence"), QStringLiteral("must not be empty"), "[]");
    }
    for (const auto& element : *configSequence) validateClickConfig(element);
}

void MetronomeClickEngine::start(const MetronomeClickEngineConfig& config, StartOptions options) {
    if (isRunning()) throw StateError(QStringLiteral("Metronome click engine is already running."));
    validate(config, options.configSequence);

    // Bumped first, so any pulse still scheduled by an earlier run no longer matches.
    const std::uint64_t generation = ++generation_;
    baseConfig_ = std::make_shared<const MetronomeClickEngineConfig>(config);
    sequence_ = options.configSequence
                    ? std::make_shared<const std::vector<MetronomeClickEngineConfig>>(std::move(*options.configSequence))
                    : nullptr;
    onTick_ = options.onTick ? std::make_shared<const TickCallback>(std::move(options.onTick)) : nullptr;
    barIndex_ = beatIndex_ = pulseIndex_ = 1;
    current_ = configForBar(barIndex_);

    // Grid target and clock both restart at zero: the first pulse is due at 0, the next one
    // interval later.
    drift_.reset();
    runClock_->reset();
    runClock_->start();
    try {
        emitCurrentPulse(false);
    } catch (...) {
        // Stops only the run this call started; a callback that already started another run keeps
        // that one.
        if (generation == generation_) stop();
        throw;
    }
    // The callback may have stopped the run, or stopped it and started another with its own chain.
    if (isRunning() && generation == generation_) scheduleNext();
}

// Counters, drift target, clock and the pending task are left untouched. current_ still points at
// the old bar until the next emit re-reads it, which is why the scheduled wait and advance use the
// old settings.
void MetronomeClickEngine::retune(const MetronomeClickEngineConfig& config,
                                  std::optional<std::vector<MetronomeClickEngineConfig>> configSequence) {
    if (!isRunning()) throw StateError(QStringLiteral("Metronome click engine is not running."));
    validate(config, configSequence);
    baseConfig_ = std::make_shared<const MetronomeClickEngineConfig>(config);
    sequence_ = configSequence
                    ? std::make_shared<const std::vector<MetronomeClickEngineConfig>>(std::move(*configSequence))
                    : nullptr;
}

// The task is moved out first, so the member is already empty while cancel runs. Clearing current_
// is what makes isRunning false, and stopping the clock freezes its elapsed time.
void MetronomeClickEngine::stop() {
    if (pendingPulse_) {
        const auto pending = std::move(pendingPulse_);
        pending->cancel();
    }
    current_.reset();
    baseConfig_.reset();
    sequence_.reset();
    onTick_.reset();
    runClock_->stop();
}

// With three elements, bar 1 gives element 0, bar 3 gives element 2, and bar 7 clamps to element
// 2.
MetronomeClickEngine::ConfigPtr MetronomeClickEngine::configForBar(int barIndex) const {
    if (!sequence_) return baseConfig_;
    const auto last = static_cast<long long>(sequence_->size()) - 1;
    const auto index = std::clamp<long long>(static_cast<long long>(barIndex) - 1, 0, last);
    // Shares ownership of the sequence, so the bar being played outlives a retune.
    return ConfigPtr(sequence_, &(*sequence_)[static_cast<std::size_t>(index)]);
}

// guardErrors is false only from start, where errors must reach the caller. Scheduled pulses log
// them instead.
void MetronomeClickEngine::emitCurrentPulse(bool guardErrors) {
    current_ = configForBar(barIndex_);
    // Only after a retune can the counters lie beyond the bar's settings; the next pulse then begins
    // the next beat or bar.
    if (pulseIndex_ > current_->pulseCount()) {
        pulseIndex_ = 1;
        ++beatIndex_;
    }
    if (beatIndex_ > current_->beatsPerBar) {
        beatIndex_ = 1;
        pulseIndex_ = 1;  // a bar always begins on its downbeat, whatever pulse the old beat had reached
        ++barIndex_;
        // Looked up again because the new bar may map to a different sequence element.
        current_ = configForBar(barIndex_);
    }

    const ConfigPtr bar = current_;  // stays valid if the output or the callback stops the run
    const auto& config = *bar;
    const auto beat = static_cast<std::size_t>(beatIndex_ - 1);
    // Beats past the accents list sound normal. For example, accents {high} in 4/4 give high on
    // beat 1 and normal on beats 2 to 4.
    const AccentLevel accent = beat < config.accents.size() ? config.accents[beat] : AccentLevel::normal;
    // Set before the output call so the output can read it. The target here is the sum of the
    // intervals scheduled so far, which is 0 for the first pulse.
    pulseDueTime_ = drift_.target();

    if (guardErrors) {
        try {
            sound(accent);
        } catch (...) {
            report(std::current_exception());  // the tick is still reported: callers count on every pulse
        }
    } else {
        sound(accent);
    }

    if (!onTick_) return;
    const auto onTick = onTick_;  // the callback may stop the run, which drops the engine's reference
    const MetronomeBeatTick tick{barIndex_, beatIndex_,    pulseIndex_,       config.pulseCount(), accent,
                                 config.bpm, config.beatsPerBar, config.beatUnit};
    if (guardErrors) {
        try {
            (*onTick)(tick);
        } catch (...) {
            report(std::current_exception());
        }
    } else {
        (*onTick)(tick);
    }
}

// The accent decides only the first pulse of a beat. A muted beat is silent on pulse 1, yet its
// later pulses still sound.
void MetronomeClickEngine::sound(AccentLevel accent) {
    if (pulseIndex_ > 1) {
        output_->playSubdivisionPulse();
        return;
    }
    switch (accent) {
        case AccentLevel::high: output_->playHighBeat(); break;
        case AccentLevel::normal: output_->playNormalBeat(); break;
        case AccentLevel::low: output_->playLowBeat(); break;
        case AccentLevel::mute: break;
    }
}

// Counts with the bar just played, not with a retuned one. For example, three beats of two pulses
// at beat 3, pulse 2 moves to the next bar, beat 1, pulse 1.
void MetronomeClickEngine::advance() {
    const auto& played = *current_;
    if (pulseIndex_ < played.pulseCount()) {
        ++pulseIndex_;
        return;
    }
    pulseIndex_ = 1;
    if (beatIndex_ < played.beatsPerBar) {
        ++beatIndex_;
        return;
    }
    beatIndex_ = 1;
    ++barIndex_;
}

void MetronomeClickEngine::scheduleNext() {
    // The wait after a pulse belongs to the bar of that pulse, also across a bar line.
    const auto delay = drift_.nextDelay(runClock_->elapsed(), pulseInterval(*current_));
    // Captured so that, once another start has run, a callback from this chain is ignored.
    const std::uint64_t generation = generation_;
    pendingPulse_ = scheduler_->schedule([this, generation] { handlePulse(generation); }, delay);
}

// The handle is dropped because this task has already run. The emit logs its errors, so the next
// pulse is still scheduled.
void MetronomeClickEngine::handlePulse(std::uint64_t generation) {
    if (!isRunning() || generation != generation_) return;
    pendingPulse_.reset();
    advance();
    emitCurrentPulse(true);
    if (isRunning() && generation == generation_) scheduleNext();
}

// errorLog_ limits the rate, so an output that throws on every pulse does not flood the log.
void MetronomeClickEngine::report(std::exception_ptr error) {
    if (errorLog_.allow()) asyncErrorLogger().severe(unhandledAsyncErrorMessage(), error);
}

}  // namespace orvanta
