#include "core/db/beatmap_store.h"

#include "core/db/app_schema.h"
#include "core/db/db_session.h"
#include "core/db/db_transaction.h"
#include "core/db/json_columns.h"
#include "core/db/song_store.h"
#include "core/db/table_rows.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QStringList>

namespace orvanta {

namespace {

const Logger log("AppDatabase");

SongBeatmapEntryRow rowOf(const QString& songId, const SongBeatmapEntry& entry, std::int64_t sortOrder) {
    SongBeatmapEntryRow row;
    row.id = songId + QLatin1Char(':') + QString::number(entry.playbackBarIndex);
    row.songId = songId;
    row.sortOrder = sortOrder;
    row.playbackBarIndex = entry.playbackBarIndex;
    row.barLabel = entry.barLabel;
    row.barKind = enumName(entry.barKind);
    row.repeatPass = entry.repeatPass;
    if (entry.notationBarIndex) row.notationBarIndex = *entry.notationBarIndex;
    row.loopId = entry.loopId;
    row.alternativeEndingId = entry.alternativeEndingId;
    if (entry.alternativeEndingBarIndex) row.alternativeEndingBarIndex = *entry.alternativeEndingBarIndex;
    row.bpm = entry.bpm;
    row.beatsPerBar = entry.beatsPerBar;
    row.beatUnit = entry.beatUnit;
    row.subdivision = enumName(entry.subdivision);
    row.accentPatternJson = json_columns::encodeAccentLevels(entry.accentPattern);
    row.eventsJson = json_columns::encodeBeatmapEvents(entry.events);
    row.audioCueTriggersJson = json_columns::encodeAudioCueTriggers(entry.audioCueTriggers);
    return row;
}

SongBeatmapEntry entryOf(const SongBeatmapEntryRow& row) {
    SongBeatmapEntry entry;
    entry.playbackBarIndex = intField(row, &SongBeatmapEntryRow::playbackBarIndex);
    entry.barLabel = row.barLabel;
    entry.barKind = enumFromName<SongBeatmapBarKind>(row.barKind);
    entry.repeatPass = intField(row, &SongBeatmapEntryRow::repeatPass);
    entry.notationBarIndex = intField(row, &SongBeatmapEntryRow::notationBarIndex);
    entry.loopId = row.loopId;
    entry.alternativeEndingId = row.alternativeEndingId;
    entry.alternativeEndingBarIndex = intField(row, &SongBeatmapEntryRow::alternativeEndingBarIndex);
    entry.bpm = intField(row, &SongBeatmapEntryRow::bpm);
    entry.beatsPerBar = intField(row, &SongBeatmapEntryRow::beatsPerBar);
    entry.beatUnit = intField(row, &SongBeatmapEntryRow::beatUnit);
    entry.subdivision = enumFromName<Subdivision>(row.subdivision);
    entry.accentPattern = json_columns::decodeAccentLevels(row.accentPatternJson);
    entry.events = json_columns::decodeBeatmapEvents(row.eventsJson);
    entry.audioCueTriggers = json_columns::decodeAudioCueTriggers(row.audioCueTriggersJson);
    return entry;
}

// The stored rows of one song, every column in table order, as SQLite holds them.
const std::string& storedRowsSql() {
    static const std::string sql = [] {
        QStringList columns;
        for (const auto& column : schema::songBeatmapEntries().columns)
            columns << QLatin1Char('"') + column.sqlName + QLatin1Char('"');
        return ("SELECT " + columns.join(QStringLiteral(", ")) +
                " FROM \"song_beatmap_entries\" WHERE \"song_id\" = ? ORDER BY \"sort_order\"")
            .toStdString();
    }();
    return sql;
}

void replaceRows(DbSession& session, const QString& songId, const std::vector<TableCompanion>& rows) {
    session.deleteWhere(schema::songBeatmapEntries(), "\"song_id\" = ?", {songId});
    session.insertAll(rows);
}

}  // namespace

std::vector<TableCompanion> BeatmapStore::rowsOf(const QString& songId, const SongBeatmap& beatmap) {
    std::vector<TableCompanion> rows;
    rows.reserve(beatmap.entries().size());
    std::int64_t sortOrder = 0;
    for (const auto& entry : beatmap.entries())
        rows.push_back(SongBeatmapEntriesCompanion::insert(rowOf(songId, entry, sortOrder++)));
    return rows;
}

void BeatmapStore::regenerate(DbSession& session, const QString& songId) {
    DbTransaction transaction(session);
    const auto song = SongStore::loadSong(session, songId);
    if (!song) throw StateError(QStringLiteral("Cannot regenerate beatmap: song not found (%1)").arg(songId));
    session.deleteWhere(schema::songBeatmapEntries(), "\"song_id\" = ?", {songId});
    const SongBeatmap beatmap = session.options().buildBeatmap(*song);
    session.insertAll(rowsOf(songId, beatmap));
    transaction.commit();
}

SongBeatmap BeatmapStore::load(DbSession& session, const QString& songId) {
    const auto rows = session.select(
        "SELECT * FROM \"song_beatmap_entries\" WHERE \"song_id\" = ? ORDER BY \"sort_order\" ASC", {songId});
    if (rows.empty()) throw StateError(QStringLiteral("Beatmap not found for song: %1").arg(songId));
    std::vector<SongBeatmapEntry> entries;
    entries.reserve(rows.size());
    for (const auto& raw : rows) entries.push_back(entryOf(readRow<SongBeatmapEntryRow>(raw)));
    return SongBeatmap(std::move(entries));
}

std::optional<std::vector<Song>> BeatmapStore::refreshAll(DbSession& session) {
    const auto& build = session.options().buildBeatmap;
    auto results = SongStore::loadAllSongResults(session);
    for (const auto& result : results) {
        if (result.error) {
            log.severe(QStringLiteral("Could not load song %1 to rebuild its stored beatmap.").arg(result.songId),
                       result.error);
            continue;
        }
        std::vector<TableCompanion> rows;
        try {
            rows = rowsOf(result.songId, build(*result.song));
        } catch (...) {
            log.severe(QStringLiteral("Could not rebuild the stored beatmap of song %1.").arg(result.songId),
                       std::current_exception());
            continue;
        }
        // Compared value by value, storage classes included, so any tampered row is rewritten.
        if (session.selectMatches(storedRowsSql(), {result.songId}, rows)) continue;
        if (session.isReadOnly()) {
            log.severe(QStringLiteral("The stored beatmap of song %1 is out of date; the file is read-only.")
                           .arg(result.songId));
            continue;
        }
        try {
            inTransaction(session, [&](DbSession& s) { replaceRows(s, result.songId, rows); });
        } catch (...) {
            // A file that cannot be written now (full disk, lock held elsewhere) still opens for reading;
            // the next open tries again.
            log.severe(QStringLiteral("Could not store the rebuilt beatmap of song %1; the refresh stops here.")
                           .arg(result.songId),
                       std::current_exception());
            return std::nullopt;
        }
    }
    std::vector<Song> songs;
    songs.reserve(results.size());
    for (auto& result : results) {
        if (result.error) return std::nullopt;
        songs.push_back(std::move(*result.song));
    }
    return songs;
}

}  // namespace orvanta
