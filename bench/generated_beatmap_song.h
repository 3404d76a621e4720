#pragma once

// The beatmap benchmark's generated song, also the song editor benchmark's large song. N loops give
// 20·N notation bars and 4 + 106·N played bars; 94 loops make the largest song of this structure under
// the played-bar limit. Not made to pass the write validator (accents may exceed a bar's beats).

#include "core/domain/song.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <random>

namespace orvanta::bench {

inline constexpr int kLoopBars = 10;
inline constexpr int kRepeatCount = 7;  // 8 passes, each followed by a 2-bar ending
inline constexpr int kEndingBars = 2;
inline constexpr int kCountInBars = 4;

inline std::int64_t expectedPlayedBars(int loops) {
    const std::int64_t passes = kRepeatCount + 1;
    return kCountInBars + std::int64_t{loops} * (kLoopBars + passes * (kLoopBars + kEndingBars));
}

inline AudioCue benchCue() { return {.type = AudioCueType::midPulse, .volumePercent = 80}; }

// Per loop: 20 notation bars (10 looped), 5 tempo changes, 10 cued events, 20 patterns (half with a pass).
inline Song generatedSong(int loops) {
    std::mt19937 random(20261215);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int endBar = 20 * loops;
    const auto randomAccents = [&] {
        std::vector<AccentLevel> accents(static_cast<std::size_t>(uniform(1, 4)));
        for (auto& accent : accents) accent = static_cast<AccentLevel>(uniform(0, 3));
        return accents;
    };
    const auto id = [](const char* kind, int n) { return QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(n); };

    Song song{.id = "bench", .title = "Bench", .startBpm = 120, .beatsPerBar = 4, .beatUnit = 4,
              .countInBars = kCountInBars, .endBar = endBar};
    for (int i = 0; i < loops; ++i) {
        SongLoop loop{.id = id("loop", i), .startBar = 20 * i + 6, .endBar = 20 * i + 5 + kLoopBars,
                      .repeatCount = kRepeatCount};
        for (int pass = 1; pass <= kRepeatCount + 1; ++pass) {
            const int n = i * 100 + pass;
            loop.alternativeEndings.push_back(
                {.id = id("ending", n), .repeatPass = pass, .lengthBars = kEndingBars,
                 .tempoChanges = {{.id = id("endingTempo", n), .barIndex = uniform(1, 2), .bpm = uniform(60, 200),
                                   .beatsPerBar = 3, .beatUnit = 4}},
                 .songEvents = {{.id = id("endingEvent", n), .barIndex = uniform(1, 2), .label = "Out",
                                 .audioCue = benchCue(), .audioCueBarsBefore = uniform(0, 4)}},
                 .beatPatterns = {{.id = id("endingPattern", n), .barIndex = uniform(1, 2), .accents = randomAccents(),
                                   .subdivision = Subdivision::two}}});
        }
        song.loops.push_back(std::move(loop));
    }
    std::shuffle(song.loops.begin(), song.loops.end(), random);  // loops come in no required order
    for (int i = 0; i < 5 * loops; ++i)
        song.tempoChanges.push_back({.id = id("tempo", i), .barIndex = uniform(1, endBar), .bpm = uniform(60, 200),
                                     .beatsPerBar = uniform(2, 7), .beatUnit = 4});
    for (int i = 0; i < 10 * loops; ++i)
        song.songEvents.push_back({.id = id("event", i), .barIndex = uniform(1, endBar), .label = "Cue",
                                   .audioCue = benchCue(), .audioCueBarsBefore = uniform(0, 4)});
    for (int i = 0; i < 20 * loops; ++i) {
        std::optional<int> pass;
        if (i % 2 == 1) pass = uniform(1, kRepeatCount + 1);
        song.beatPatterns.push_back({.id = id("pattern", i), .barIndex = uniform(1, endBar), .accents = randomAccents(),
                                     .subdivision = Subdivision::three, .repeatPass = pass});
    }
    return song;
}

}  // namespace orvanta::bench
