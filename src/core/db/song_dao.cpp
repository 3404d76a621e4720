/*
 * Each SongDao operation wraps one SongStore or BeatmapStore call in a job run by AppDatabase,
 * capturing its arguments by value so that they outlive the caller. The two watches register the
 * load against the songs table instead, so the load reruns when that table is written.
 */
#include "core/db/song_dao.h"

#include "core/db/app_database.h"
#include "core/db/beatmap_store.h"
#include "core/db/song_store.h"

namespace orvanta {

namespace {
// This is the only table both watches name; SongStore::renameSong records an update of it by hand.
const QString songsTable = QStringLiteral("songs");
}

QFuture<std::optional<Song>> SongDao::getSongById(QString id) {
    return database_.run([id](DbSession& session) { return SongStore::loadSong(session, id); });
}

QFuture<std::vector<Song>> SongDao::getAllSongs() {
    return database_.run([](DbSession& session) { return SongStore::loadAllSongs(session); });
}

Stream<std::vector<Song>> SongDao::watchAllSongs() {
    return database_.watch<std::vector<Song>>({songsTable},
                                              [](DbSession& session) { return SongStore::loadAllSongs(session); });
}

Stream<std::optional<Song>> SongDao::watchSongById(QString id) {
    return database_.watch<std::optional<Song>>(
        {songsTable}, [id](DbSession& session) { return SongStore::loadSong(session, id); });
}

QFuture<void> SongDao::saveSong(Song song) {
    // The song is moved into the job, so the worker holds its own copy.
    return database_.run([song = std::move(song)](DbSession& session) { SongStore::saveSong(session, song); });
}

QFuture<void> SongDao::updateSong(Song song) {
    return database_.run([song = std::move(song)](DbSession& session) { SongStore::updateSong(session, song); });
}

QFuture<void> SongDao::renameSong(QString id, QString title) {
    return database_.run([id, title](DbSession& session) { SongStore::renameSong(session, id, title); });
}

QFuture<void> SongDao::deleteSong(QString id) {
    // The bool from SongStore::deleteSong is discarded here.
    return database_.run([id](DbSession& session) { SongStore::deleteSong(session, id); });
}

QFuture<void> SongDao::regenerateBeatmap(QString songId) {
    return database_.run([songId](DbSession& session) { BeatmapStore::regenerate(session, songId); });
}

QFuture<SongBeatmap> SongDao::getSongBeatmap(QString songId) {
    return database_.run([songId](DbSession& session) { return BeatmapStore::load(session, songId); });
}

}  // namespace orvanta
