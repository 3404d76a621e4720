/*
 * Measures run time on the audio engine's clock and can be paused. accumulated_ holds the time of
 * earlier runs and startedAt_ the audio time the current run began. audioTimeAt maps an elapsed
 * run time back onto the audio clock.
 */
#include "features/live/audio_engine_run_clock.h"

namespace orvanta {

void AudioEngineRunClock::start() {
    // A second start keeps the first start time.
    if (!startedAt_) startedAt_ = audioNow_();
}

void AudioEngineRunClock::stop() {
    if (!startedAt_) return;
    accumulated_ += audioNow_() - *startedAt_;
    startedAt_.reset();
}

void AudioEngineRunClock::reset() {
    accumulated_ = std::chrono::microseconds(0);
    // While running, the current segment restarts at now, so elapsed reads zero.
    if (startedAt_) startedAt_ = audioNow_();
}

std::chrono::microseconds AudioEngineRunClock::elapsed() const {
    if (!startedAt_) return accumulated_;
    return accumulated_ + (audioNow_() - *startedAt_);
}

AudioClockTime AudioEngineRunClock::audioTimeAt(std::chrono::microseconds elapsed) const {
    // The origin is the audio time when elapsed was zero. Started at 10 s with 2 s accumulated,
    // the origin is 8 s, so an elapsed 3 s maps to 11 s. While stopped, the clock counts from now.
    const AudioClockTime origin = (startedAt_ ? *startedAt_ : audioNow_()) - accumulated_;
    return origin + elapsed;
}

}  // namespace orvanta
