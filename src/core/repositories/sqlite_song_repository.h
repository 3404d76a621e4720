/*
 * Declares the song repository over a SongDao held by reference, which must outlive it. It also
 * holds a SongWriteValidator kept by value, defaulting to a value-initialised one.
 */
#pragma once

#include "core/repositories/song_repository.h"
#include "core/validation/song_write_validator.h"

namespace orvanta {

class SongDao;

// The song repository over the database's song data-access object.
class SqliteSongRepository final : public SongRepository {
public:
    SqliteSongRepository(SongDao& dao, SongWriteValidator validator = {}) : dao_(dao), validator_(validator) {}

    // StateError "Song not found: <id>" when there is none.
    QCoro::Task<Song> loadSong(QString id) override;
    // Reports absence as an empty optional, unlike loadSong, which throws.
    QCoro::Task<std::optional<Song>> getSongById(QString id) override;
    QCoro::Task<std::vector<Song>> getAllSongs() override;
    Stream<std::vector<Song>> watchAllSongs() override;
    Stream<std::optional<Song>> watchSongById(QString id) override;
    QCoro::Task<void> saveSong(Song song) override;
    QCoro::Task<void> updateSong(Song song) override;
    QCoro::Task<void> renameSong(QString id, QString title) override;
    QCoro::Task<void> deleteSong(QString id) override;
    QCoro::Task<void> regenerateBeatmap(QString id) override;
    QCoro::Task<SongBeatmap> loadSongBeatmap(QString id) override;

private:
    SongDao& dao_;
    SongWriteValidator validator_;
};

}  // namespace orvanta
