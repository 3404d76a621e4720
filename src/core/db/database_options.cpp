#include "core/db/database_options.h"

#include "core/timing/song_playback_beatmap.h"

#include <QDir>
#include <QStandardPaths>

#include <sqlite3.h>

#include <mutex>

namespace orvanta {

BeatmapBuilder playbackBeatmapBuilder() {
    return [](const Song& song) { return SongPlaybackBeatmapBuilder().build(song); };
}

DatabaseOptions DatabaseOptions::applicationDefault() {
    // SQLite's temporary files go to the system's temporary folder, set once per process before the
    // first connection.
    static std::once_flag tempDirectorySet;
    std::call_once(tempDirectorySet, [] {
        const QByteArray temp = QDir::tempPath().toUtf8();
        if (!temp.isEmpty()) sqlite3_temp_directory = sqlite3_mprintf("%s", temp.constData());
    });
    DatabaseOptions options;
    options.filePath = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                           .filePath(QStringLiteral("orvanta.sqlite"));
    return options;
}

}  // namespace orvanta
