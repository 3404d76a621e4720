/*
 * Shared builders for the beatmap tests: small constructors for a song and its loops, endings,
 * tempo changes, cued events and beat patterns, plus readers that pull labels or one labelled
 * entry out of a built beatmap. A test starts from song(), sets only the fields it examines, and
 * passes the result to build(), which also checks the entry count against countPlayedBars. The
 * one-letter constants spell accent patterns, such as {H, N, N, N} for a 4/4 bar's default.
 */
#pragma once

#include "core/timing/song_beatmap_text_dump.h"
#include "core/timing/song_playback_beatmap.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest print texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace orvanta::beatmap_fixtures {

// A 4/4 song at 120 BPM; tests add what they examine.
inline Song song(int endBar, int countInBars = 0) {
    return Song{.id = "song", .title = "Fixture", .startBpm = 120, .beatsPerBar = 4, .beatUnit = 4,
                .countInBars = countInBars, .endBar = endBar};
}

// repeatCount counts the repeats after the first pass, so a loop with repeatCount 1 plays twice,
// as the labels 3.2 and 4.2 in the tests show.
inline SongLoop loop(const QString& id, int startBar, int endBar, int repeatCount,
                     std::vector<SongLoopAlternativeEnding> endings = {}) {
    return {.id = id, .startBar = startBar, .endBar = endBar, .repeatCount = repeatCount,
            .alternativeEndings = std::move(endings)};
}

// repeatPass is the pass after which the ending plays, and lengthBars is the number of bars it
// has; an ending for a pass the loop never reaches does not play.
inline SongLoopAlternativeEnding ending(const QString& id, int repeatPass, int lengthBars) {
    return {.id = id, .repeatPass = repeatPass, .lengthBars = lengthBars};
}

inline SongTempoChange tempo(const QString& id, int barIndex, int bpm, int beatsPerBar = 4, int beatUnit = 4) {
    return {.id = id, .barIndex = barIndex, .bpm = bpm, .beatsPerBar = beatsPerBar, .beatUnit = beatUnit};
}

// Every fixture cue plays at 80 percent, so a trigger can be compared with a fresh cue().
inline AudioCue cue(AudioCueType type = AudioCueType::midPulse) { return {.type = type, .volumePercent = 80}; }

// barsBefore is how many played bars ahead of the event's bar the cue sounds; zero puts the cue on
// the event's own bar.
inline SongEvent cuedEvent(const QString& id, int barIndex, int barsBefore, const QString& label = "Cue") {
    return {.id = id, .barIndex = barIndex, .label = label, .audioCue = cue(), .audioCueBarsBefore = barsBefore};
}

// Without repeatPass the pattern applies in every pass of its bar; with one, only in that pass.
inline SongBarBeatPattern pattern(const QString& id, int barIndex, std::vector<AccentLevel> accents,
                                  Subdivision subdivision = Subdivision::one, std::optional<int> repeatPass = {}) {
    return {.id = id, .barIndex = barIndex, .accents = std::move(accents), .subdivision = subdivision,
            .repeatPass = repeatPass};
}

// Builds and checks what every beatmap must satisfy: as many entries as the played-bar count says.
inline SongBeatmap build(const Song& song) {
    const SongBeatmap beatmap = SongPlaybackBeatmapBuilder().build(song);
    EXPECT_EQ(SongPlaybackBeatmapBuilder::countPlayedBars(song), beatmap.size());
    return beatmap;
}

inline QStringList labels(const SongBeatmap& beatmap) {
    QStringList result;
    for (const auto& entry : beatmap.entries()) result << entry.barLabel;
    return result;
}

// Returns the first entry with the label, or throws out_of_range carrying the label, so a wrong
// label fails the test instead of reading a missing entry.
inline const SongBeatmapEntry& entryLabelled(const SongBeatmap& beatmap, const QString& label) {
    for (const auto& entry : beatmap.entries())
        if (entry.barLabel == label) return entry;
    throw std::out_of_range(label.toStdString());
}

constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;
constexpr auto L = AccentLevel::low;
constexpr auto M = AccentLevel::mute;

}  // namespace orvanta::beatmap_fixtures
