/*
 * Forwards song reads, watches, writes, renames, deletes and beatmap work to the song data-access
 * object. Saves and updates run the whole validator first, while a rename checks only the title.
 * loadSong turns a missing song into a StateError, whereas getSongById hands the empty optional
 * back to its caller.
 */
#include "core/repositories/sqlite_song_repository.h"

#include "core/db/song_dao.h"
#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

QCoro::Task<Song> SqliteSongRepository::loadSong(QString id) {
    // The id is copied here rather than moved, since the StateError message below needs it.
    auto pending = dao_.getSongById(id);
    auto song = co_await pending;
    if (!song) throw StateError(QStringLiteral("Song not found: ") + id);
    co_return std::move(*song);
}

QCoro::Task<std::optional<Song>> SqliteSongRepository::getSongById(QString id) {
    auto pending = dao_.getSongById(std::move(id));
    co_return co_await pending;
}

QCoro::Task<std::vector<Song>> SqliteSongRepository::getAllSongs() { co_return co_await dao_.getAllSongs(); }

Stream<std::vector<Song>> SqliteSongRepository::watchAllSongs() { return dao_.watchAllSongs(); }

Stream<std::optional<Song>> SqliteSongRepository::watchSongById(QString id) { return dao_.watchSongById(std::move(id)); }

QCoro::Task<void> SqliteSongRepository::saveSong(Song song) {
    // Checked before any database work: a refused song writes nothing and wakes no watcher.
    validator_.validate(song);
    auto pending = dao_.saveSong(std::move(song));
    co_await pending;
}

QCoro::Task<void> SqliteSongRepository::updateSong(Song song) {
    validator_.validate(song);
    // Whether the song still exists is not checked at this layer; that is left to the DAO's
    // updateSong after validation.
    auto pending = dao_.updateSong(std::move(song));
    co_await pending;
}

QCoro::Task<void> SqliteSongRepository::renameSong(QString id, QString title) {
    // Only the title goes through the validator; the id is passed on unchecked.
    validator_.validateTitle(title);
    auto pending = dao_.renameSong(std::move(id), std::move(title));
    co_await pending;
}

QCoro::Task<void> SqliteSongRepository::deleteSong(QString id) {
    auto pending = dao_.deleteSong(std::move(id));
    co_await pending;
}

QCoro::Task<void> SqliteSongRepository::regenerateBeatmap(QString id) {
    auto pending = dao_.regenerateBeatmap(std::move(id));
    co_await pending;
}

QCoro::Task<SongBeatmap> SqliteSongRepository::loadSongBeatmap(QString id) {
    // No error is caught here, so whatever the DAO yields or throws for a song without a beatmap
    // reaches the caller unchanged.
    auto pending = dao_.getSongBeatmap(std::move(id));
    co_return co_await pending;
}

}  // namespace orvanta
