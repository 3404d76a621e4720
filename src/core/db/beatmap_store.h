#pragma once

#include "core/db/table_companion.h"
#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

class DbSession;

// The stored beatmap of each song (song_beatmap_entries, one row per played bar), a cache rebuilt on
// request and at every open. Synchronous, for jobs.
class BeatmapStore {
public:
    // In one transaction: loads the song, deletes its rows, builds its beatmap and inserts one row per
    // entry. StateError "Cannot regenerate beatmap: song not found (<songId>)" when there is no song;
    // any failure rolls back, so the song keeps its previous rows.
    static void regenerate(DbSession& session, const QString& songId);

    // The stored beatmap. StateError "Beatmap not found for song: <songId>" without rows; a stored row
    // that does not read back (storage class, enum name, JSON, numbering) fails the read.
    static SongBeatmap load(DbSession& session, const QString& songId);

    // The open-time refresh: every song in listing order, each in a transaction of its own, and only
    // where the stored rows differ from the rebuilt ones. The beatmaps are built on a few threads
    // while this thread compares and writes. A song that cannot be loaded or built keeps
    // its rows and is logged SEVERE; the refresh goes on with the next song. When rows cannot be written
    // (read-only file, full disk, a lock held elsewhere) the refresh logs SEVERE and stops, and the open
    // goes on. Returns every song it read when all of them loaded.
    static std::optional<std::vector<Song>> refreshAll(DbSession& session);

    // The rows of a beatmap: id "<songId>:<playbackBarIndex>", sort_order from 0.
    static std::vector<TableCompanion> rowsOf(const QString& songId, const SongBeatmap& beatmap);
};

}  // namespace orvanta
