#pragma once

#include "core/async/stream.h"
#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <QFuture>
#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

class AppDatabase;

// The data-access object of the ten song tables: whole songs saved, loaded, listed, watched and
// deleted, and their stored beatmaps. Each operation is one job on the database worker; the synchronous
// code it runs is SongStore and BeatmapStore.
class SongDao {
public:
    explicit SongDao(AppDatabase& database) : database_(database) {}

    QFuture<std::optional<Song>> getSongById(QString id);
    // created_at descending, then id ascending.
    QFuture<std::vector<Song>> getAllSongs();
    // Emit when listened to and after every write to the songs table.
    Stream<std::vector<Song>> watchAllSongs();
    Stream<std::optional<Song>> watchSongById(QString id);
    // One transaction; the stored beatmap is left as it was.
    QFuture<void> saveSong(Song song);
    // saveSong of a stored song; fails with StateError "Song not found: <id>" when it is not stored.
    QFuture<void> updateSong(Song song);
    // Writes the title only; StateError "Song not found: <id>" when there is no such song.
    QFuture<void> renameSong(QString id, QString title);
    // Also completes when there was no such song.
    QFuture<void> deleteSong(QString id);

    QFuture<void> regenerateBeatmap(QString songId);
    QFuture<SongBeatmap> getSongBeatmap(QString songId);

private:
    AppDatabase& database_;
};

}  // namespace orvanta
