#pragma once

#include "core/domain/export_source_loaders.h"
#include "core/domain/song.h"
#include "core/export/i_export_engine.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace orvanta {

// How long the export of a source will play, computed as the export renders it. Songs are loaded
// one after another through the loaders; nothing is cached between calls. Stateless.
//   Song: its beatmap's duration, with its own count-in bars only when count-in is included.
//   Setlist: for each playback-enabled item, its transition time (count-in steps: bars times the
//   bar length at the start of the item's song; pauses: their seconds; manual and audio steps:
//   nothing), then its song without the song's own count-in. The export renders setlist count-in
//   and pause steps as silence whether or not count-in is included, so they always count.
// Raises what it meets: "Song not found: <id>", "Setlist not found: <id>", the step mapping's
// argument errors, and the timing code's errors for tempos below 1.
class ExportDurationEstimator {
public:
    static QCoro::Task<std::chrono::microseconds> estimate(ExportSource source, bool includeCountIn,
                                                           SongExportSourceLoader& songs,
                                                           SetlistExportSourceLoader& setlists);

    // One bar at the tempo and meter in force at bar 1 (a tempo change at bar 1 counts).
    static std::chrono::microseconds barDurationForSongStart(const Song& song);
};

}  // namespace orvanta
