/*
 * Keeps the song_beatmap_entries cache in step with the songs. rowOf and entryOf convert one
 * beatmap entry to one row and back, storing enums by name and lists as JSON text. regenerate and
 * load serve single songs. refreshAll walks every song: ParallelBeatmapBuilds builds beatmaps on
 * worker threads while the calling thread compares each song's built rows with the stored ones and
 * rewrites only those that differ, recording phase timings however the refresh ends.
 */
#include "core/db/beatmap_store.h"

#include "core/db/app_schema.h"
#include "core/db/beatmap_refresh_profile.h"
#include "core/db/database_options.h"
#include "core/db/db_session.h"
#include "core/db/db_transaction.h"
#include "core/db/json_columns.h"
#include "core/db/song_store.h"
#include "core/db/table_rows.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace orvanta {

namespace {

const Logger log("AppDatabase");

// The id joins the song id and playback bar index with a colon: song "s1", bar 7 gives "s1:7". The
// optional bar indexes are assigned only when present; otherwise the row field is left as it was.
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

// The reverse of rowOf; the row's id, song_id and sort_order are not carried into the entry, which
// has no place for them.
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
    // Columns are named from the schema rather than selected with *, so the result follows the
    // declared column order whatever order the file's table has. The text is built once.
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

// Builds the beatmaps (and their rows) of the loaded songs on a few threads of its own, in listing order
// of taking, while the database thread reads and compares; take(i) waits for song i. A song that did
// not load is skipped. Destruction stops the workers after the song each is building.
class ParallelBeatmapBuilds {
public:
    struct Built {
        std::vector<TableCompanion> rows;
        std::exception_ptr error;
    };

    // The worker count is the least of 3, one fewer than the cores (at least 1) and the song
    // count: 8 cores and 10 songs give 3, 2 cores give 1, no songs give none. ready_ starts all
    // false because make_unique<bool[]> value-initialises.
    ParallelBeatmapBuilds(const BeatmapBuilder& build, const std::vector<SongLoadResult>& songs)
        : build_(build), songs_(songs), built_(songs.size()), ready_(std::make_unique<bool[]>(songs.size())) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t workers = std::min<std::size_t>({3, cores > 1 ? cores - 1 : 1, songs.size()});
        workers_.reserve(workers);
        try {
            // If only some threads start, they still claim every index through next_, so take
            // waits for them; only an empty workers_ makes take build on its own.
            for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the songs still missing are built by take() itself.
        }
    }

    ~ParallelBeatmapBuilds() {
        // Workers check stopping_ only between songs, so each join waits for the current build to
        // end.
        stopping_.store(true);
        for (auto& worker : workers_) worker.join();
    }

    ParallelBeatmapBuilds(const ParallelBeatmapBuilds&) = delete;
    ParallelBeatmapBuilds& operator=(const ParallelBeatmapBuilds&) = delete;

    // Take each index at most once, because the result is moved out. Workers claim indexes in
    // ascending order, which matches the order in which refreshAll takes them.
    Built take(std::size_t index) {
        if (workers_.empty()) return buildOne(index);
        std::unique_lock lock(mutex_);
        readyChanged_.wait(lock, [&] { return ready_[index]; });
        return std::move(built_[index]);
    }

private:
    // Exceptions are caught and carried back in error, because one escaping a worker thread would
    // call std::terminate.
    Built buildOne(std::size_t index) const {
        Built built;
        if (const auto& result = songs_[index]; result.song) {
            try {
                built.rows = BeatmapStore::rowsOf(result.songId, build_(*result.song));
            } catch (...) {
                built.error = std::current_exception();
            }
        }
        return built;
    }

    // fetch_add hands each index to exactly one worker; the loop ends when the indexes run out or
    // stopping is set.
    void work() {
        for (std::size_t index = next_.fetch_add(1); index < songs_.size() && !stopping_.load();
             index = next_.fetch_add(1)) {
            Built built = buildOne(index);
            {
                // The result and its flag change under the lock that take waits with, so take sees
                // both together.
                std::lock_guard lock(mutex_);
                built_[index] = std::move(built);
                ready_[index] = true;
            }
            readyChanged_.notify_all();
        }
    }

    const BeatmapBuilder& build_;
    const std::vector<SongLoadResult>& songs_;
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::vector<Built> built_;
    std::unique_ptr<bool[]> ready_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;  // last: joined before the rest goes
};

// Runs in the caller's transaction, so the delete and the inserts land together or not at all.
void replaceRows(DbSession& session, const QString& songId, const std::vector<TableCompanion>& rows) {
    session.deleteWhere(schema::songBeatmapEntries(), "\"song_id\" = ?", {songId});
    session.insertAll(rows);
}

}  // namespace

// sort_order runs 0, 1, 2 in entry order, the order load's ORDER BY reads back.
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

// since returns the time elapsed from mark and moves mark to now, so successive calls split one
// timeline into phases. Recorder's destructor records the profile on every exit, whether by return
// or by exception.
std::optional<std::vector<Song>> BeatmapStore::refreshAll(DbSession& session) {
    using Clock = std::chrono::steady_clock;
    BeatmapRefreshProfile profile;
    const auto since = [](Clock::time_point& mark) {
        const auto now = Clock::now();
        return now - std::exchange(mark, now);
    };
    const struct Recorder {
        BeatmapRefreshProfile& profile;
        ~Recorder() { recordBeatmapRefreshProfile(profile); }
    } recorder{profile};

    const auto& build = session.options().buildBeatmap;
    auto mark = Clock::now();
    auto results = SongStore::loadAllSongResults(session);
    profile.readingSongs = since(mark);
    profile.songs = static_cast<int>(results.size());
    // Declared after results, so on any return builds is destroyed first and its workers are
    // joined while the songs they read still exist.
    auto builds = std::make_unique<ParallelBeatmapBuilds>(build, results);
    for (std::size_t index = 0; index < results.size(); ++index) {
        const auto& result = results[index];
        if (result.error) {
            log.severe(QStringLiteral("Could not load song %1 to rebuild its stored beatmap.").arg(result.songId),
                       result.error);
            continue;
        }
        // mark is reset here, so time spent on skipped songs goes to no phase; comparingRows then
        // runs from the end of take to the end of the compare.
        mark = Clock::now();
        auto built = builds->take(index);
        profile.buildingBeatmaps += since(mark);  // only what this thread waited for
        if (built.error) {
            log.severe(QStringLiteral("Could not rebuild the stored beatmap of song %1.").arg(result.songId),
                       built.error);
            continue;
        }
        const std::vector<TableCompanion> rows = std::move(built.rows);
        // Compared value by value, storage classes included, so any tampered row is rewritten.
        const bool unchanged = session.selectMatches(storedRowsSql(), {result.songId}, rows);
        profile.comparingRows += since(mark);
        if (unchanged) continue;
        // Checked only after comparing, so up-to-date songs on a read-only file pass silently and
        // only stale ones are logged.
        if (session.isReadOnly()) {
            log.severe(QStringLiteral("The stored beatmap of song %1 is out of date; the file is read-only.")
                           .arg(result.songId));
            continue;
        }
        try {
            inTransaction(session, [&](DbSession& s) { replaceRows(s, result.songId, rows); });
            profile.writingRows += since(mark);
            ++profile.rewritten;
        } catch (...) {
            // A file that cannot be written now (full disk, lock held elsewhere) still opens for reading;
            // the next open tries again.
            log.severe(QStringLiteral("Could not store the rebuilt beatmap of song %1; the refresh stops here.")
                           .arg(result.songId),
                       std::current_exception());
            return std::nullopt;
        }
    }
    builds.reset();  // every worker has ended before the songs move out
    std::vector<Song> songs;
    songs.reserve(results.size());
    for (auto& result : results) {
        // One song that failed to load empties the whole result, even though the refresh itself
        // ran to the end.
        if (result.error) return std::nullopt;
        songs.push_back(std::move(*result.song));
    }
    return songs;
}

}  // namespace orvanta
