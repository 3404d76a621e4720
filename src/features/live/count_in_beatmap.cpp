/*
 * Builds a count-in beatmap. It copies the tempo, meter, subdivision and accents of the song's
 * first song bar into barCount new bars, then appends that first bar as the landing bar, numbered
 * after them.
 */
#include "features/live/count_in_beatmap.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

SongBeatmap buildCountInBeatmap(int barCount, const SongBeatmap& songBeatmap) {
    if (barCount < 1) throw ArgumentError(QStringLiteral("barCount"), QStringLiteral("must be at least 1"), barCount);
    const SongBeatmapEntry& first = songBeatmap.firstSongEntry();
    std::vector<SongBeatmapEntry> entries;
    entries.reserve(static_cast<std::size_t>(barCount) + 1);
    for (int k = 1; k <= barCount; ++k) {
        SongBeatmapEntry bar;
        bar.playbackBarIndex = k;
        // The labels count down to the song. With barCount 3, k = 1, 2, 3 gives "-3", "-2", "-1".
        bar.barLabel = QStringLiteral("-%1").arg(barCount - k + 1);
        bar.barKind = SongBeatmapBarKind::countIn;
        bar.repeatPass = 1;
        bar.bpm = first.bpm;
        bar.beatsPerBar = first.beatsPerBar;
        bar.beatUnit = first.beatUnit;
        bar.subdivision = first.subdivision;
        bar.accentPattern = first.accentPattern;
        entries.push_back(std::move(bar));
    }
    SongBeatmapEntry landing = first;
    landing.playbackBarIndex = barCount + 1;
    // The landing bar keeps its label and click settings but loses its events and cues, so only
    // the click sounds on it.
    landing.events.clear();
    landing.audioCueTriggers.clear();
    entries.push_back(std::move(landing));
    return SongBeatmap(std::move(entries));
}

}  // namespace orvanta
