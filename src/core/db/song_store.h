#pragma once

#include "core/domain/song.h"

#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace orvanta {

class DbSession;

// One song as the open-time refresh reads it: the song, or the error that kept it from loading.
struct SongLoadResult {
    QString songId;
    std::optional<Song> song;
    std::exception_ptr error;
};

// Synchronous song access over a session, for jobs (SongDao queues them; a restore runs them inside
// its own transaction). Songs are listed by created_at descending, then id ascending; every child
// list in sort_order. Reads go through the session's song cache when it holds: the songs written
// since it was filled are reloaded, one by one, before it answers.
class SongStore {
public:
    // Null when no songs row has this id.
    static std::optional<Song> loadSong(DbSession& session, const QString& songId);
    // Every song, whole: from the cache, or one query per table, grouped in memory (which fills the
    // cache). Fails as a whole when one song fails.
    static std::vector<Song> loadAllSongs(DbSession& session);
    // Every song, each loaded or failed on its own.
    static std::vector<SongLoadResult> loadAllSongResults(DbSession& session);

    // Upserts the songs row and replaces every child row, in one transaction (a savepoint inside an
    // enclosing one). The stored beatmap rows are left as they are.
    static void saveSong(DbSession& session, const Song& song);
    // saveSong for a song that is stored already: StateError "Song not found: <id>", with nothing
    // written, when there is no songs row with its id.
    static void updateSong(DbSession& session, const Song& song);
    // Writes the title column only. StateError "Song not found: <id>" when there is no such song.
    static void renameSong(DbSession& session, const QString& songId, const QString& title);
    // Deletes the song; its child rows go by cascade. False when there was no such song.
    static bool deleteSong(DbSession& session, const QString& songId);
};

}  // namespace orvanta
