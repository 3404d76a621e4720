/*
 * Checks a bar's click settings and turns them into the spacing between its pulses.
 */
#include "core/click/metronome_click_engine_config.h"

#include "core/errors/orvanta_error.h"

#include <cmath>

namespace orvanta {

void validateClickConfig(const MetronomeClickEngineConfig& config) {
    const auto atLeastOne = [](const char* name, int value) {
        if (value < 1) throw ArgumentError(QString::fromLatin1(name), QStringLiteral("must be at least 1"), value);
    };
    atLeastOne("config.bpm", config.bpm);
    atLeastOne("config.beatsPerBar", config.beatsPerBar);
    atLeastOne("config.beatUnit", config.beatUnit);
}

std::chrono::microseconds pulseInterval(const MetronomeClickEngineConfig& config) {
    // Example: 120 bpm, beatUnit 8 and two pulses per beat give 0.5 × 0.5 / 2 × 1,000,000 =
    // 125,000 µs.
    const double micros = (60.0 / config.bpm) * (4.0 / config.beatUnit) / config.pulseCount() * 1'000'000.0;
    return std::chrono::microseconds(std::llround(micros));
}

}  // namespace orvanta
