#pragma once

#include "core/async/stream.h"
#include "core/domain/export_source_loaders.h"
#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace orvanta {

// The rest of the system's only door to the stored songs and their beatmaps. Saves are validated
// first; nothing rebuilds a stored beatmap but regenerateBeatmap (and the database's open).
class SongRepository : public SongExportSourceLoader {
public:
    virtual QCoro::Task<std::optional<Song>> getSongById(QString id) = 0;
    // Newest creation time first, then by id.
    virtual QCoro::Task<std::vector<Song>> getAllSongs() = 0;
    virtual Stream<std::vector<Song>> watchAllSongs() = 0;
    virtual Stream<std::optional<Song>> watchSongById(QString id) = 0;
    // A song the write validator refuses raises its ArgumentError; nothing is written.
    virtual QCoro::Task<void> saveSong(Song song) = 0;
    // saveSong for a song that must be stored already: validated the same way, then StateError
    // "Song not found: <id>" with nothing written when it is not (an editor never re-creates a
    // song deleted meanwhile).
    virtual QCoro::Task<void> updateSong(Song song) = 0;
    // Writes the title alone, checked like saveSong checks it; StateError "Song not found: <id>".
    virtual QCoro::Task<void> renameSong(QString id, QString title) = 0;
    virtual QCoro::Task<void> deleteSong(QString id) = 0;
    virtual QCoro::Task<void> regenerateBeatmap(QString id) = 0;
    // StateError "Beatmap not found for song: <id>" when none is stored.
    virtual QCoro::Task<SongBeatmap> loadSongBeatmap(QString id) = 0;
};

}  // namespace orvanta
