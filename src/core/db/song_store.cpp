/*
 * Loads and saves whole songs. A song is the songs row plus its child tables: tempo changes,
 * loops, the loops' alternative endings with their own tempo changes, events and beat patterns,
 * and the song's events and bar beat patterns. Loading runs one query per child table, groups the
 * rows by owner id, and assembles the tree with strict row reads and range-checked integers. When
 * the session holds a song cache, loads are answered from it once any stale ids have been
 * reloaded. Saving upserts the song row and replaces each child table's rows of the song, with
 * sort_order set to the list index.
 */
#include "core/db/song_store.h"

#include "core/db/app_schema.h"
#include "core/db/audio_cue_columns.h"
#include "core/db/db_session.h"
#include "core/db/db_transaction.h"
#include "core/db/json_columns.h"
#include "core/db/rows_by_owner.h"
#include "core/db/table_rows.h"
#include "core/errors/orvanta_error.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace orvanta {

namespace {

// The child rows of the songs being loaded, grouped by owner id, each group in list order.
struct SongChildRows {
    RowsByOwner tempoChanges;        // by song_id
    RowsByOwner loops;               // by song_id
    RowsByOwner endings;             // by loop_id
    RowsByOwner endingTempoChanges;  // by alternative_ending_id
    RowsByOwner endingEvents;        // by alternative_ending_id
    RowsByOwner endingBeatPatterns;  // by alternative_ending_id
    RowsByOwner events;              // by song_id
    RowsByOwner beatPatterns;        // by song_id
};

// Double-quotes the schema's table name as an SQL identifier; for example, song_loops becomes
// "song_loops".
std::string quoted(const TableSpec& table) { return "\"" + table.sqlName.toStdString() + "\""; }

const QString songIdColumn = QStringLiteral("song_id");
const QString loopIdColumn = QStringLiteral("loop_id");
const QString endingIdColumn = QStringLiteral("alternative_ending_id");

// Reads every song's children, with each table ordered by its own sort_order only. groupByOwner
// keeps that order inside each owner's group, so interleaving across owners does not matter.
SongChildRows selectAllChildRows(DbSession& session) {
    auto all = [&](const TableSpec& table) {
        return session.select("SELECT * FROM " + quoted(table) + " ORDER BY \"sort_order\"");
    };
    SongChildRows rows;
    rows.tempoChanges = groupByOwner(all(schema::songTempoChanges()), songIdColumn);
    rows.loops = groupByOwner(all(schema::songLoops()), songIdColumn);
    rows.endings = groupByOwner(all(schema::songLoopAlternativeEndings()), loopIdColumn);
    rows.endingTempoChanges = groupByOwner(all(schema::songAlternativeEndingTempoChanges()), endingIdColumn);
    rows.endingEvents = groupByOwner(all(schema::songAlternativeEndingEvents()), endingIdColumn);
    rows.endingBeatPatterns = groupByOwner(all(schema::songAlternativeEndingBeatPatterns()), endingIdColumn);
    rows.events = groupByOwner(all(schema::songEvents()), songIdColumn);
    rows.beatPatterns = groupByOwner(all(schema::songBarBeatPatterns()), songIdColumn);
    return rows;
}

// Only tempo changes, loops, events and beat patterns carry song_id. Endings are reached through
// their loop, and ending children through two joins up to the loop's song_id. Ordering by the
// parents' sort orders first keeps each owner's rows together.
SongChildRows selectChildRowsOf(DbSession& session, const QString& songId) {
    const SqlValues id{songId};
    auto bySong = [&](const TableSpec& table) {
        return session.select("SELECT * FROM " + quoted(table) + " WHERE \"song_id\" = ? ORDER BY \"sort_order\"", id);
    };
    auto endingChildren = [&](const TableSpec& table) {
        return session.select("SELECT c.* FROM " + quoted(table) +
                                  " c JOIN \"song_loop_alternative_endings\" e ON e.\"id\" = c.\"alternative_ending_id\""
                                  " JOIN \"song_loops\" l ON l.\"id\" = e.\"loop_id\" WHERE l.\"song_id\" = ?"
                                  " ORDER BY l.\"sort_order\", e.\"sort_order\", c.\"sort_order\"",
                              id);
    };
    SongChildRows rows;
    rows.tempoChanges = groupByOwner(bySong(schema::songTempoChanges()), songIdColumn);
    rows.loops = groupByOwner(bySong(schema::songLoops()), songIdColumn);
    rows.endings = groupByOwner(
        session.select("SELECT e.* FROM \"song_loop_alternative_endings\" e JOIN \"song_loops\" l"
                       " ON l.\"id\" = e.\"loop_id\" WHERE l.\"song_id\" = ? ORDER BY l.\"sort_order\", e.\"sort_order\"",
                       id),
        loopIdColumn);
    rows.endingTempoChanges = groupByOwner(endingChildren(schema::songAlternativeEndingTempoChanges()), endingIdColumn);
    rows.endingEvents = groupByOwner(endingChildren(schema::songAlternativeEndingEvents()), endingIdColumn);
    rows.endingBeatPatterns = groupByOwner(endingChildren(schema::songAlternativeEndingBeatPatterns()), endingIdColumn);
    rows.events = groupByOwner(bySong(schema::songEvents()), songIdColumn);
    rows.beatPatterns = groupByOwner(bySong(schema::songBarBeatPatterns()), songIdColumn);
    return rows;
}

// Serves both song and ending tempo rows, which share field names. Each integer goes through
// intField, so an out-of-range value fails and names the row's own table.
template <typename Row>
SongTempoChange tempoChangeOf(const Row& row) {
    return SongTempoChange{row.id, intField(row, &Row::barIndex), intField(row, &Row::bpm), intField(row, &Row::beatsPerBar),
                           intField(row, &Row::beatUnit)};
}

// Song events and alternative-ending events share their columns; a fault names the event's own table.
template <typename Row>
SongEvent songEventOf(const Row& row) {
    return SongEvent{row.id, intField(row, &Row::barIndex), row.label, readAudioCueColumns(row),
                     intField(row, &Row::audioCueBarsBefore)};
}

template <typename Row>
SongBarBeatPattern beatPatternOf(const Row& row) {
    SongBarBeatPattern pattern;
    pattern.id = row.id;
    pattern.barIndex = intField(row, &Row::barIndex);
    pattern.accents = json_columns::decodeAccentLevels(row.accentsJson);
    pattern.subdivision = enumFromName<Subdivision>(row.subdivision);
    if constexpr (requires { row.repeatPass; }) {
        pattern.repeatPass = intField(row, &Row::repeatPass);
    }
    return pattern;
}

// Reads each raw row strictly as Row, maps it, and returns the results in input order; the element
// type is whatever map returns.
template <typename Row, typename Fn>
auto mapRows(const Rows& rows, Fn&& map) {
    std::vector<std::invoke_result_t<Fn&, const Row&>> records;
    records.reserve(rows.size());
    for (const auto& raw : rows) records.push_back(map(readRow<Row>(raw)));
    return records;
}

Song assembleSong(const ResultRow& raw, const SongChildRows& children) {
    const SongRow row = readRow<SongRow>(raw);
    Song song;
    song.id = row.id;
    song.title = row.title;
    song.createdAt = row.createdAt;
    // Each integer column is range-checked before it is narrowed to int, so a stored value beyond
    // int range fails this song's load rather than wrapping.
    song.startBpm = intField(row, &SongRow::startBpm);
    song.beatsPerBar = intField(row, &SongRow::beatsPerBar);
    song.beatUnit = intField(row, &SongRow::beatUnit);
    song.countInBars = intField(row, &SongRow::countInBars);
    song.endBar = intField(row, &SongRow::endBar);
    song.tempoChanges = mapRows<SongTempoChangeRow>(rowsOf(children.tempoChanges, row.id),
                                                    tempoChangeOf<SongTempoChangeRow>);
    // Endings are found by the loop's id and their children by the ending's id, all from the
    // SongChildRows built for this load.
    song.loops = mapRows<SongLoopRow>(rowsOf(children.loops, row.id), [&](const SongLoopRow& loopRow) {
        SongLoop loop{loopRow.id, intField(loopRow, &SongLoopRow::startBar), intField(loopRow, &SongLoopRow::endBar),
                      intField(loopRow, &SongLoopRow::repeatCount), {}};
        loop.alternativeEndings = mapRows<SongLoopAlternativeEndingRow>(
            rowsOf(children.endings, loop.id), [&](const SongLoopAlternativeEndingRow& endingRow) {
                SongLoopAlternativeEnding ending;
                ending.id = endingRow.id;
                ending.repeatPass = intField(endingRow, &SongLoopAlternativeEndingRow::repeatPass);
                ending.lengthBars = intField(endingRow, &SongLoopAlternativeEndingRow::lengthBars);
                ending.tempoChanges = mapRows<SongAlternativeEndingTempoChangeRow>(
                    rowsOf(children.endingTempoChanges, ending.id), tempoChangeOf<SongAlternativeEndingTempoChangeRow>);
                ending.songEvents = mapRows<SongAlternativeEndingEventRow>(
                    rowsOf(children.endingEvents, ending.id),
                    songEventOf<SongAlternativeEndingEventRow>);
                ending.beatPatterns = mapRows<SongAlternativeEndingBeatPatternRow>(
                    rowsOf(children.endingBeatPatterns, ending.id), beatPatternOf<SongAlternativeEndingBeatPatternRow>);
                return ending;
            });
        return loop;
    });
    song.songEvents = mapRows<SongEventRow>(rowsOf(children.events, row.id), songEventOf<SongEventRow>);
    song.beatPatterns =
        mapRows<SongBarBeatPatternRow>(rowsOf(children.beatPatterns, row.id), beatPatternOf<SongBarBeatPatternRow>);
    // Linked audio exists only when both the path and the display name are set; if only one is
    // set, the song loads without it. A missing offset, volume or live-mode value falls back to 0,
    // 100 or true.
    if (row.linkedAudioFilePath && row.linkedAudioDisplayName) {
        song.linkedAudio = LinkedAudioFile{*row.linkedAudioFilePath, *row.linkedAudioDisplayName,
                                           intField(row, &SongRow::linkedAudioOffsetMilliseconds).value_or(0),
                                           intField(row, &SongRow::linkedAudioVolumePercent).value_or(100),
                                           row.linkedAudioPlayInLiveMode.value_or(true)};
    }
    return song;
}

// Reads straight from the database, bypassing any song cache.
std::optional<Song> querySong(DbSession& session, const QString& songId) {
    auto songRow = session.selectOne("SELECT * FROM \"songs\" WHERE \"id\" = ?", {songId});
    if (!songRow) return std::nullopt;
    return assembleSong(*songRow, selectChildRowsOf(session, songId));
}

// The listing order of SQL: created_at descending, then id ascending in byte order (UTF-8).
bool listedBefore(const Song& a, const Song& b) {
    if (a.createdAt != b.createdAt) return a.createdAt > b.createdAt;
    // QString comparison uses UTF-16 code units, which can disagree with UTF-8 byte order. U+1F600
    // starts with the surrogate 0xD83D, which is below U+FFFD's 0xFFFD. Its UTF-8 lead byte 0xF0,
    // however, is above U+FFFD's 0xEF, so comparing the QStrings would misplace it.
    return a.id.toUtf8() < b.id.toUtf8();
}

// The cache with every stale song reloaded and put in its place; null when there is no cache.
DbSession::SongCache* refreshedCache(DbSession& session) {
    DbSession::SongCache* cache = session.songCache();
    if (!cache || cache->staleIds.empty()) return cache;
    auto& songs = cache->songs;
    // The stale list is taken and cleared in one step. For each stale id, the old entry is removed
    // and the song is reloaded and inserted at its lower_bound position, which keeps the list in
    // listing order only if it was sorted before. A song that no longer exists is left out.
    for (const QString& id : std::exchange(cache->staleIds, {})) {
        std::erase_if(songs, [&](const Song& song) { return song.id == id; });
        if (auto song = querySong(session, id))
            songs.insert(std::lower_bound(songs.begin(), songs.end(), *song, listedBefore), std::move(*song));
    }
    return cache;
}

// Uses the same order as listedBefore, so a freshly loaded list and a refreshed cache agree.
Rows selectAllSongRows(DbSession& session) {
    return session.select("SELECT * FROM \"songs\" ORDER BY \"created_at\" DESC, \"id\" ASC");
}

// Writing.

SongRow songRowOf(const Song& song) {
    // The linked-audio columns stay unset when the song has none, and that reads back as no linked
    // audio.
    SongRow row;
    row.id = song.id;
    row.title = song.title;
    row.createdAt = song.createdAt;
    row.startBpm = song.startBpm;
    row.beatsPerBar = song.beatsPerBar;
    row.beatUnit = song.beatUnit;
    row.countInBars = song.countInBars;
    row.endBar = song.endBar;
    if (song.linkedAudio) {
        row.linkedAudioFilePath = song.linkedAudio->filePath;
        row.linkedAudioDisplayName = song.linkedAudio->displayName;
        row.linkedAudioOffsetMilliseconds = song.linkedAudio->offsetMilliseconds;
        row.linkedAudioVolumePercent = song.linkedAudio->volumePercent;
        row.linkedAudioPlayInLiveMode = song.linkedAudio->playInLiveMode;
    }
    return row;
}

// Leaves the owner column unset; appendRows fills it through its setOwner callback.
template <typename Row>
Row tempoChangeRow(const SongTempoChange& change, std::int64_t sortOrder) {
    Row row;
    row.id = change.id;
    row.sortOrder = sortOrder;
    row.barIndex = change.barIndex;
    row.bpm = change.bpm;
    row.beatsPerBar = change.beatsPerBar;
    row.beatUnit = change.beatUnit;
    return row;
}

template <typename Row>
Row eventRow(const SongEvent& event, std::int64_t sortOrder) {
    Row row;
    row.id = event.id;
    row.sortOrder = sortOrder;
    row.barIndex = event.barIndex;
    row.label = event.label;
    writeAudioCueColumns(row, event.audioCue);
    row.audioCueBarsBefore = event.audioCueBarsBefore;
    return row;
}

template <typename Row>
Row beatPatternRow(const SongBarBeatPattern& pattern, std::int64_t sortOrder) {
    Row row;
    row.id = pattern.id;
    row.sortOrder = sortOrder;
    row.barIndex = pattern.barIndex;
    row.accentsJson = json_columns::encodeAccentLevels(pattern.accents);
    row.subdivision = enumName(pattern.subdivision);
    if constexpr (requires { row.repeatPass; }) {
        // Written only when the pattern has a repeat pass; otherwise the row keeps its default
        // value.
        if (pattern.repeatPass) row.repeatPass = *pattern.repeatPass;
    }
    return row;
}

// Every child row of an owner: the owner id set by setOwner, sort_order = index.
template <typename Row, typename Item, typename MakeRow, typename SetOwner>
void appendRows(std::vector<TableCompanion>& out, const std::vector<Item>& items, MakeRow makeRow, SetOwner setOwner) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        Row row = makeRow(items[i], static_cast<std::int64_t>(i));
        setOwner(row);
        out.push_back(Companion<Row>::insert(row));
    }
}

// Removes every row of the song in that table before inserting the new set, so items dropped from
// the song disappear and the rest are written afresh.
void replaceBySong(DbSession& session, const TableSpec& table, const QString& songId,
                   const std::vector<TableCompanion>& rows) {
    session.deleteWhere(table, "\"song_id\" = ?", {songId});
    session.insertAll(rows);
}

}  // namespace

// With a cache, the lookup is a linear search by id, and a miss means no such song without asking
// the database.
std::optional<Song> SongStore::loadSong(DbSession& session, const QString& songId) {
    if (const auto* cache = refreshedCache(session)) {
        const auto found = std::find_if(cache->songs.begin(), cache->songs.end(),
                                        [&](const Song& song) { return song.id == songId; });
        if (found == cache->songs.end()) return std::nullopt;
        return *found;
    }
    return querySong(session, songId);
}

std::vector<Song> SongStore::loadAllSongs(DbSession& session) {
    // Returns a copy of the cached list.
    if (const auto* cache = refreshedCache(session)) return cache->songs;
    const Rows songRows = selectAllSongRows(session);
    std::vector<Song> songs;
    songs.reserve(songRows.size());
    // With no songs, the child tables are not queried, but the empty list still goes to keepSongs.
    if (!songRows.empty()) {
        const SongChildRows children = selectAllChildRows(session);
        for (const auto& raw : songRows) songs.push_back(assembleSong(raw, children));
    }
    session.keepSongs(songs);
    return songs;
}

// Like loadAllSongs, but tolerant per song: an assembly fault is captured in that song's result
// instead of failing the whole list, while a failing query still throws. This method neither reads
// nor fills the cache.
std::vector<SongLoadResult> SongStore::loadAllSongResults(DbSession& session) {
    const Rows songRows = selectAllSongRows(session);
    if (songRows.empty()) return {};
    const SongChildRows children = selectAllChildRows(session);
    std::vector<SongLoadResult> results;
    results.reserve(songRows.size());
    for (const auto& raw : songRows) {
        SongLoadResult result;
        // The id is read raw rather than through readRow, so a song whose row fails strict reading
        // can still be named. A non-text id leaves songId at its default.
        const SqlValue* id = raw.find(QStringLiteral("id"));
        if (const auto* text = id ? std::get_if<QString>(id) : nullptr) result.songId = *text;
        try {
            result.song = assembleSong(raw, children);
        } catch (...) {
            result.error = std::current_exception();
        }
        results.push_back(std::move(result));
    }
    return results;
}

void SongStore::saveSong(DbSession& session, const Song& song) {
    // Declared before the transaction, so it is destroyed after the transaction object.
    DbSession::SongWrite write(session, song.id);
    DbTransaction transaction(session);
    // The song row is written first, so the owner of the song's direct children is in place before
    // they are inserted.
    session.upsert(SongsCompanion::insert(songRowOf(song)));

    std::vector<TableCompanion> tempoRows;
    appendRows<SongTempoChangeRow>(tempoRows, song.tempoChanges, tempoChangeRow<SongTempoChangeRow>,
                                   [&](SongTempoChangeRow& r) { r.songId = song.id; });
    replaceBySong(session, schema::songTempoChanges(), song.id, tempoRows);

    // Deleting the loops takes their endings and the endings' children with them (cascade).
    std::vector<TableCompanion> loopRows;
    // Endings and their children need no delete of their own, because they are inserted only after
    // the loops have been replaced.
    appendRows<SongLoopRow>(
        loopRows, song.loops,
        [](const SongLoop& loop, std::int64_t order) {
            // The empty braces stand for song_id, which the setOwner callback that follows fills
            // in.
            return SongLoopRow{loop.id, {}, order, loop.startBar, loop.endBar, loop.repeatCount};
        },
        [&](SongLoopRow& r) { r.songId = song.id; });
    replaceBySong(session, schema::songLoops(), song.id, loopRows);

    std::vector<TableCompanion> endingRows;
    std::vector<TableCompanion> endingTempoRows;
    std::vector<TableCompanion> endingEventRows;
    std::vector<TableCompanion> endingPatternRows;
    for (const auto& loop : song.loops) {
        appendRows<SongLoopAlternativeEndingRow>(
            endingRows, loop.alternativeEndings,
            [](const SongLoopAlternativeEnding& ending, std::int64_t order) {
                return SongLoopAlternativeEndingRow{ending.id, {}, order, ending.repeatPass, ending.lengthBars};
            },
            [&](SongLoopAlternativeEndingRow& r) { r.loopId = loop.id; });
        for (const auto& ending : loop.alternativeEndings) {
            auto owner = [&](auto& r) { r.alternativeEndingId = ending.id; };
            appendRows<SongAlternativeEndingTempoChangeRow>(
                endingTempoRows, ending.tempoChanges, tempoChangeRow<SongAlternativeEndingTempoChangeRow>, owner);
            appendRows<SongAlternativeEndingEventRow>(endingEventRows, ending.songEvents,
                                                      eventRow<SongAlternativeEndingEventRow>, owner);
            appendRows<SongAlternativeEndingBeatPatternRow>(
                endingPatternRows, ending.beatPatterns, beatPatternRow<SongAlternativeEndingBeatPatternRow>, owner);
        }
    }
    // Endings come first in the combined list, followed by their tempo changes, events and beat
    // patterns. Each ending row is therefore inserted before the rows that name it through
    // alternative_ending_id. One insertAll then writes rows of several tables, since each
    // companion carries its own table.
    for (auto* part : {&endingTempoRows, &endingEventRows, &endingPatternRows})
        endingRows.insert(endingRows.end(), part->begin(), part->end());
    session.insertAll(endingRows);

    std::vector<TableCompanion> eventRows;
    appendRows<SongEventRow>(eventRows, song.songEvents, eventRow<SongEventRow>,
                             [&](SongEventRow& r) { r.songId = song.id; });
    replaceBySong(session, schema::songEvents(), song.id, eventRows);

    std::vector<TableCompanion> patternRows;
    appendRows<SongBarBeatPatternRow>(patternRows, song.beatPatterns, beatPatternRow<SongBarBeatPatternRow>,
                                      [&](SongBarBeatPatternRow& r) { r.songId = song.id; });
    replaceBySong(session, schema::songBarBeatPatterns(), song.id, patternRows);

    transaction.commit();
}

void SongStore::updateSong(DbSession& session, const Song& song) {
    // The existence check and the save run in one outer transaction. The StateError is thrown
    // before commit, so nothing is written for an unknown id.
    DbTransaction transaction(session);
    if (!session.selectOne("SELECT 1 FROM \"songs\" WHERE \"id\" = ?", {song.id}))
        throw StateError(QStringLiteral("Song not found: ") + song.id);
    saveSong(session, song);
    transaction.commit();
}

void SongStore::renameSong(DbSession& session, const QString& songId, const QString& title) {
    DbSession::SongWrite write(session, songId);
    // A single UPDATE with no transaction of its own. A result of 0 changed rows means no song has
    // this id.
    if (session.execute("UPDATE \"songs\" SET \"title\" = ? WHERE \"id\" = ?", {title, songId}) == 0)
        throw StateError(QStringLiteral("Song not found: ") + songId);
    // Records an update of the songs table by hand, the table that SongDao's watches name. Only
    // the title changes, so no child table is touched.
    session.noteUpdate(schema::songs().sqlName, TableUpdateKind::update);
}

bool SongStore::deleteSong(DbSession& session, const QString& songId) {
    DbSession::SongWrite write(session, songId);
    // True only when a songs row was removed.
    return session.deleteWhere(schema::songs(), "\"id\" = ?", {songId}) > 0;
}

}  // namespace orvanta
