/*
 * Validates a whole song before it is stored and throws an ArgumentError at the first broken rule.
 * validate checks the song-level fields first, then tempo changes, then each loop with its
 * alternative endings. After that it checks loop overlaps, events, beat patterns and linked audio,
 * and last the played-bar count against the beatmap builder's limit. Bar indices of song-level
 * items are bounded by endBar. Items inside an alternative ending are bounded by that ending's own
 * lengthBars, counting from 1.
 */
#include "core/validation/song_write_validator.h"

#include "core/timing/song_playback_beatmap.h"
#include "core/errors/orvanta_error.h"
#include "core/validation/audio_cue_validation.h"
#include "core/validation/validation_helpers.h"

#include <algorithm>

namespace orvanta {

namespace {

using H = ValidationHelpers;

// Every change must fall within bars 1..lastBar, and its tempo, meter and beat unit must each be
// in range. The prefix forms the field name, such as "SongTempoChange.bpm". Several changes at the
// same bar are not rejected.
void validateTempoChanges(const std::vector<SongTempoChange>& changes, const QString& prefix, int lastBar) {
    for (const auto& change : changes) {
        H::requireInRange(prefix + QStringLiteral(".barIndex"), 1, lastBar, change.barIndex);
        H::requireInRange(prefix + QStringLiteral(".bpm"), H::minBpm, H::maxBpm, change.bpm);
        H::requireInRange(prefix + QStringLiteral(".beatsPerBar"), H::minBeatsPerBar, H::maxBeatsPerBar,
                          change.beatsPerBar);
        H::requireBeatUnit(change.beatUnit, prefix + QStringLiteral(".beatUnit"));
    }
}

// audioCueBarsBefore needs only to be non-negative; it is not compared with barIndex. A cue, when
// present, gets the shared cue checks.
void validateEvents(const std::vector<SongEvent>& events, const QString& prefix, int lastBar) {
    for (const auto& event : events) {
        H::requireInRange(prefix + QStringLiteral(".barIndex"), 1, lastBar, event.barIndex);
        H::requireMinimum(prefix + QStringLiteral(".audioCueBarsBefore"), 0, event.audioCueBarsBefore);
        if (event.audioCue) validateAudioCue(*event.audioCue);
    }
}

void validateAlternativeEndings(const SongLoop& loop) {
    // Ending passes may be 1..repeatCount + 1; for example, repeatCount 2 allows passes 1 to 3.
    // The sum is taken in long long, so it cannot overflow int.
    const long long passes = static_cast<long long>(loop.repeatCount) + 1;
    for (std::size_t i = 0; i < loop.alternativeEndings.size(); ++i) {
        const auto& ending = loop.alternativeEndings[i];
        H::requireInRange(QStringLiteral("SongLoopAlternativeEnding.repeatPass"), 1, passes, ending.repeatPass);
        // Each ending is compared only with the endings before it, so the second of two endings
        // with the same pass raises the error.
        for (std::size_t j = 0; j < i; ++j) {
            if (loop.alternativeEndings[j].repeatPass == ending.repeatPass)
                throw ArgumentError(QStringLiteral("SongLoopAlternativeEnding.repeatPass"),
                                    QStringLiteral("SongLoopAlternativeEnding.repeatPass must be unique per loop."),
                                    ending.repeatPass);
        }
        // lengthBars must pass before it serves as the upper bar bound for the ending's own tempo
        // changes, events and patterns.
        H::requireMinimum(QStringLiteral("SongLoopAlternativeEnding.lengthBars"), 1, ending.lengthBars);
        validateTempoChanges(ending.tempoChanges, QStringLiteral("SongLoopAlternativeEnding.tempoChanges"),
                             ending.lengthBars);
        validateEvents(ending.songEvents, QStringLiteral("SongLoopAlternativeEnding.songEvents"), ending.lengthBars);
        for (const auto& pattern : ending.beatPatterns)
            H::requireInRange(QStringLiteral("SongLoopAlternativeEnding.beatPatterns.barIndex"), 1, ending.lengthBars,
                              pattern.barIndex);
    }
}

// Sorting by start bar makes comparing neighbours enough: if each loop ends before the next one
// starts, no pair overlaps. Sorting pointers leaves the song's own order intact, and stable_sort
// keeps list order for loops with equal starts.
void validateLoopOverlaps(const std::vector<SongLoop>& loops) {
    std::vector<const SongLoop*> byStart;
    for (const auto& loop : loops) byStart.push_back(&loop);
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const SongLoop* a, const SongLoop* b) { return a->startBar < b->startBar; });
    for (std::size_t i = 0; i + 1 < byStart.size(); ++i) {
        const SongLoop& earlier = *byStart[i];
        const SongLoop& later = *byStart[i + 1];
        // Touching counts as overlap: a loop ending at bar 8 and another starting at bar 8 fail,
        // while one starting at 9 passes. Nested loops such as 1-10 and 3-5 fail because 10 >= 3.
        if (earlier.endBar >= later.startBar)
            throw ArgumentError(QStringLiteral("Song.loops"),
                                QStringLiteral("Song loops must not overlap: %1 (%2-%3) and %4 (%5-%6).")
                                    .arg(earlier.id)
                                    .arg(earlier.startBar)
                                    .arg(earlier.endBar)
                                    .arg(later.id)
                                    .arg(later.startBar)
                                    .arg(later.endBar),
                                later.id);
    }
}

// The song's meter numerator at a bar: the last tempo change at or before it, in bar order
// with list order for equal bars.
int beatsPerBarAtBar(const Song& song, int bar) {
    // For example, with base 4 and changes {bar 5: 3 beats, bar 9: 7 beats}, bar 4 gives 4, bar 8
    // gives 3 and bar 9 gives 7. Starting lastBar at 0 lets a change at bar 1 apply.
    int beats = song.beatsPerBar;
    int lastBar = 0;
    for (const auto& change : song.tempoChanges) {
        if (change.barIndex <= bar && change.barIndex >= lastBar) {
            beats = change.beatsPerBar;
            lastBar = change.barIndex;
        }
    }
    return beats;
}

void validateBeatPatterns(const Song& song) {
    for (const auto& pattern : song.beatPatterns) {
        H::requireInRange(QStringLiteral("SongBarBeatPattern.barIndex"), 1, song.endBar, pattern.barIndex);
        // A missing repeatPass is accepted. A present one has only a lower bound, unlike ending
        // passes, which also have an upper one.
        if (pattern.repeatPass) H::requireMinimum(QStringLiteral("SongBarBeatPattern.repeatPass"), 1, *pattern.repeatPass);
        const auto accents = static_cast<long long>(pattern.accents.size());
        // Accents are compared with the meter in force at the pattern's bar, not the song's
        // starting meter. For example, 3 accents at bar 8 fail if the meter there has 2 beats.
        if (accents > beatsPerBarAtBar(song, pattern.barIndex))
            throw ArgumentError(QStringLiteral("SongBarBeatPattern.accents"),
                                QStringLiteral("SongBarBeatPattern.accents must not exceed beats per bar at bar %1.")
                                    .arg(pattern.barIndex),
                                accents);
    }
}

void validateLinkedAudio(const LinkedAudioFile& audio) {
    H::requireText(QStringLiteral("LinkedAudioFile.filePath"), QStringLiteral("Linked audio requires a file path."),
                   audio.filePath);
    H::requireText(QStringLiteral("LinkedAudioFile.displayName"), QStringLiteral("Linked audio requires a display name."),
                   audio.displayName);
    // The offset has only a lower bound; any large offset passes.
    H::requireMinimum(QStringLiteral("LinkedAudioFile.offsetMilliseconds"), 0, audio.offsetMilliseconds);
    H::requireInRange(QStringLiteral("LinkedAudioFile.volumePercent"), H::minVolumePercent, H::maxVolumePercent,
                      audio.volumePercent);
}

}  // namespace

// Whitespace-only titles fail like empty ones, and the untrimmed title becomes the error's value.
void SongWriteValidator::validateTitle(const QString& title) const {
    if (title.trimmed().isEmpty())
        throw ArgumentError(QStringLiteral("Song.title"), QStringLiteral("Song.title must not be empty."), title);
}

void SongWriteValidator::validate(const Song& song) const {
    validateTitle(song.title);
    H::requireInRange(QStringLiteral("Song.startBpm"), H::minBpm, H::maxBpm, song.startBpm);
    H::requireInRange(QStringLiteral("Song.beatsPerBar"), H::minBeatsPerBar, H::maxBeatsPerBar, song.beatsPerBar);
    H::requireBeatUnit(song.beatUnit, QStringLiteral("Song.beatUnit"));
    H::requireMinimum(QStringLiteral("Song.countInBars"), 0, song.countInBars);
    // endBar is checked here because it serves as the upper bound for every song-level bar index
    // below.
    H::requireMinimum(QStringLiteral("Song.endBar"), 1, song.endBar);

    validateTempoChanges(song.tempoChanges, QStringLiteral("SongTempoChange"), song.endBar);

    for (const auto& loop : song.loops) {
        H::requireInRange(QStringLiteral("SongLoop.startBar"), 1, song.endBar, loop.startBar);
        H::requireInRange(QStringLiteral("SongLoop.endBar"), 1, song.endBar, loop.endBar);
        // A one-bar loop, with startBar equal to endBar, is allowed.
        if (loop.endBar < loop.startBar)
            throw ArgumentError(QStringLiteral("SongLoop.startBar"),
                                QStringLiteral("SongLoop.startBar must be less than or equal to SongLoop.endBar."),
                                loop.startBar);
        // At least one repeat is required before the endings' pass range is derived from it.
        H::requireMinimum(QStringLiteral("SongLoop.repeatCount"), 1, loop.repeatCount);
        validateAlternativeEndings(loop);
    }
    // This runs only after every loop's own bounds have passed, so the overlap message shows
    // in-range bars.
    validateLoopOverlaps(song.loops);

    validateEvents(song.songEvents, QStringLiteral("SongEvent"), song.endBar);
    validateBeatPatterns(song);
    if (song.linkedAudio) validateLinkedAudio(*song.linkedAudio);
    // The beatmap builder refuses larger songs, so a stored song must never exceed the limit.
    const std::int64_t playedBars = SongPlaybackBeatmapBuilder::countPlayedBars(song);
    if (playedBars > SongPlaybackBeatmapBuilder::maxPlayedBars)
        throw ArgumentError(QStringLiteral("Song"),
                            QStringLiteral("must not exceed %1 played bars").arg(SongPlaybackBeatmapBuilder::maxPlayedBars),
                            static_cast<long long>(playedBars));
}

}  // namespace orvanta
