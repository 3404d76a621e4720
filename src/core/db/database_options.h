#pragma once

#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <QString>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orvanta {

// Builds the beatmap of a song; the database uses the playback beatmap builder unless told otherwise.
// At open it is called for several songs at once, on threads of the database's own.
using BeatmapBuilder = std::function<SongBeatmap(const Song&)>;
BeatmapBuilder playbackBeatmapBuilder();

// How the one connection of an AppDatabase is made.
struct DatabaseOptions {
    // The database file; its folder is created when missing.
    QString filePath;
    // How long a statement waits for a lock held by another connection before "database is locked".
    std::chrono::milliseconds busyTimeout{5000};
    // Opens the file read-only (every write then fails with SQLite's error).
    bool readOnly = false;
    BeatmapBuilder buildBeatmap = playbackBeatmapBuilder();
    // Pragmas run right after the connection is made, before the open sequence (tests limit the page
    // count here to simulate a full disk).
    std::vector<std::string> connectionPragmas;
    // Called on the worker before every statement runs (tests stop the process at chosen points).
    std::function<void(const std::string& sql)> beforeStatement;

    // "orvanta.sqlite" in the per-user application-support folder.
    static DatabaseOptions applicationDefault();
};

}  // namespace orvanta
