/*
 * Helpers shared by the database tests. They give options for a file in a temporary folder, wait
 * for the database to go idle, build fixed and random Song values, and rebuild files of older
 * schema versions. oldSchema derives an older table layout from the current schema by dropping
 * tables and columns and adding bookmark columns back. writeOldFile then creates such a file
 * through a raw DbSession, stamps user_version and fills it in one transaction, partly through
 * SongStore and partly with literal INSERTs. openRaw and fileDigest let tests read, change and
 * compare files without going through AppDatabase.
 */
#include "db_test_support.h"

#include "core/db/app_schema.h"
#include "core/db/db_transaction.h"
#include "core/db/song_store.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUuid>

namespace orvanta::testing {

// The 200 ms busy timeout keeps lock waits short; the lock test expects a failed write to take at
// least 150 ms.
DatabaseOptions testDatabaseOptions(const QString& filePath) {
    DatabaseOptions options;
    options.filePath = filePath;
    options.busyTimeout = std::chrono::milliseconds(200);
    return options;
}

void awaitIdle(AppDatabase& database) { QCoro::waitFor(database.idle()); }

// This differs from sampleSong("s1") in title, creation time, a single tempo change, a first
// ending of 3 bars instead of 2, one song event fewer and no linked audio, so the crash tests can
// tell old from new.
Song crashHelperChangedSong() {
    Song song = sampleSong("s1", "Changed", 1700000500);
    song.tempoChanges = {{"s1-t9", 3, 180, 7, 8}};
    song.loops[0].alternativeEndings[0].lengthBars = 3;
    song.songEvents.pop_back();
    song.linkedAudio.reset();
    return song;
}

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Every child id starts with the song id, for example "s1-t1" or "s1-e1", so several sample songs
// can share one file without key clashes. The values are fixed, so two calls with the same
// arguments compare equal.
Song sampleSong(const QString& id, const QString& title, qint64 createdAtSeconds) {
    Song song;
    song.id = id;
    song.title = title;
    song.createdAt = QDateTime::fromSecsSinceEpoch(createdAtSeconds);
    song.startBpm = 120;
    song.beatsPerBar = 4;
    song.beatUnit = 4;
    song.countInBars = 1;
    song.endBar = 12;
    song.tempoChanges = {{id + "-t1", 5, 140, 3, 4}, {id + "-t2", 9, 100, 4, 4}};
    // One voice cue with text and an identifier and one file cue with a path and display name, so
    // both kinds of optional cue fields are stored.
    AudioCue voice{AudioCueType::voice, QStringLiteral("Chorus"), QStringLiteral("en"), std::nullopt, std::nullopt, 80};
    AudioCue file{AudioCueType::customFile, std::nullopt, std::nullopt, QStringLiteral("/cues/a.wav"),
                  QStringLiteral("a.wav"), 55};
    SongLoopAlternativeEnding ending;
    ending.id = id + "-e1";
    ending.repeatPass = 1;
    ending.lengthBars = 2;
    ending.tempoChanges = {{id + "-et1", 2, 90, 4, 4}};
    ending.songEvents = {{id + "-ee1", 1, QStringLiteral("Ending"), file, 0}};
    ending.beatPatterns = {{id + "-ep1", 1, {AccentLevel::high, AccentLevel::mute}, Subdivision::two, std::nullopt}};
    // The first loop carries the alternative ending built above and the second has none, so both
    // shapes are stored.
    song.loops = {{id + "-l1", 3, 4, 1, {ending}}, {id + "-l2", 7, 8, 2, {}}};
    song.songEvents = {{id + "-ev1", 2, QStringLiteral("Verse"), std::nullopt, 0},
                       {id + "-ev2", 5, QStringLiteral("Chorus"), voice, 1}};
    song.beatPatterns = {{id + "-p1", 1, {AccentLevel::high, AccentLevel::normal, AccentLevel::low}, Subdivision::one,
                          std::nullopt},
                         {id + "-p2", 3, {AccentLevel::normal}, Subdivision::three, 2}};
    song.linkedAudio = LinkedAudioFile{QStringLiteral("/audio/backing.wav"), QStringLiteral("backing.wav"), 250, 70, false};
    return song;
}

// All randomness comes from the given engine, so a fixed seed reproduces the same song;
// uniform_int_distribution includes both bounds, so pick(0, 1) yields 0 or 1.
Song randomSong(std::mt19937& random, const QString& id, qint64 createdAtSeconds) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto accents = [&] {
        std::vector<AccentLevel> list;
        // Zero to six accents, each cast from 0..3.
        for (int i = 0, n = pick(0, 6); i < n; ++i) list.push_back(static_cast<AccentLevel>(pick(0, 3)));
        return list;
    };
    auto cue = [&]() -> std::optional<AudioCue> {
        if (pick(0, 1) == 0) return std::nullopt;
        AudioCue c;
        // Each optional text field is set or left out independently of the chosen type, so the
        // stored combinations need not match the type.
        c.type = static_cast<AudioCueType>(pick(0, 6));
        // The text holds a quote and a non-ASCII letter to exercise escaping and text encoding on
        // the round trip.
        if (pick(0, 1)) c.voiceText = QStringLiteral("Say \"%1\" \u00e9").arg(pick(0, 99));
        if (pick(0, 1)) c.voiceIdentifier = QStringLiteral("voice-%1").arg(pick(0, 9));
        if (pick(0, 1)) c.customFilePath = QStringLiteral("/cues/%1.wav").arg(pick(0, 99));
        if (pick(0, 1)) c.customFileDisplayName = QStringLiteral("cue %1.wav").arg(pick(0, 99));
        c.volumePercent = pick(0, 100);
        return c;
    };
    int serial = 0;
    // serial is shared by all children of the song, so ids run id-1, id-2, ... and never repeat
    // within one song.
    auto childId = [&] { return id + QStringLiteral("-%1").arg(++serial); };
    auto event = [&](int maxBar) {
        return SongEvent{childId(), pick(1, maxBar), QStringLiteral("Event %1").arg(pick(0, 999)), cue(), pick(0, 2)};
    };
    auto pattern = [&](int maxBar, bool withPass) {
        std::optional<int> pass;
        if (withPass && pick(0, 2) == 0) pass = pick(1, 3);
        return SongBarBeatPattern{childId(), pick(1, maxBar), accents(), static_cast<Subdivision>(pick(0, 7)), pass};
    };
    auto tempo = [&](int maxBar) {
        // Beat units are drawn only from these powers of two.
        const int units[] = {1, 2, 4, 8, 16, 32};
        return SongTempoChange{childId(), pick(1, maxBar), pick(20, 320), pick(1, 12), units[pick(0, 5)]};
    };

    Song song;
    song.id = id;
    song.title = QStringLiteral("Song %1 \u266b").arg(pick(0, 9999));
    song.createdAt = QDateTime::fromSecsSinceEpoch(createdAtSeconds);
    song.startBpm = pick(60, 200);
    song.beatsPerBar = pick(2, 7);
    song.beatUnit = 4;
    song.countInBars = 2;
    song.endBar = pick(110, 150);
    for (int i = 0, n = pick(3, 6); i < n; ++i) song.tempoChanges.push_back(tempo(song.endBar));
    // Loops start at bar 10 and each later one starts 10 bars after the previous end, so they
    // never overlap. With at most three loops of at most 7 bars, the last ends by bar 51, well
    // below the smallest endBar of 110.
    int bar = 10;
    for (int i = 0, n = pick(1, 3); i < n; ++i) {
        SongLoop loop{childId(), bar, bar + pick(1, 7), pick(1, 2), {}};
        bar = loop.endBar + 10;
        for (int e = 0, endings = pick(0, 2); e < endings; ++e) {
            SongLoopAlternativeEnding ending;
            ending.id = childId();
            // Pass numbers 1 and 2 keep the endings of one loop distinct.
            ending.repeatPass = e + 1;
            ending.lengthBars = pick(1, 3);
            // An ending's items sit within its own length, so their bars run from 1 to lengthBars.
            ending.tempoChanges = {tempo(ending.lengthBars)};
            ending.songEvents = {event(ending.lengthBars)};
            // Ending patterns never carry a repeat pass; only the song's own patterns may.
            ending.beatPatterns = {pattern(ending.lengthBars, false)};
            loop.alternativeEndings.push_back(ending);
        }
        song.loops.push_back(loop);
    }
    for (int i = 0, n = pick(5, 15); i < n; ++i) song.songEvents.push_back(event(song.endBar));
    for (int i = 0, n = pick(5, 20); i < n; ++i) song.beatPatterns.push_back(pattern(song.endBar, true));
    if (pick(0, 1))
        song.linkedAudio = LinkedAudioFile{QStringLiteral("/audio/%1.mp3").arg(id), QStringLiteral("Track.mp3"),
                                           pick(0, 5000), pick(0, 100), pick(0, 1) == 1};
    return song;
}

// The current tables are copied in order. Tables added in version 3 are skipped below it, and the
// bookmark columns are put back at every older version. insertAfter keeps the column order the old
// files had, which the positional INSERTs in writeOldFile rely on.
std::vector<TableSpec> oldSchema(int version) {
    std::vector<TableSpec> tables;
    const std::set<QString> addedInVersion3 = {"song_loop_alternative_endings", "song_alternative_ending_tempo_changes",
                                               "song_alternative_ending_events",
                                               "song_alternative_ending_beat_patterns", "song_beatmap_entries"};
    for (const TableSpec* current : schema::allSchemaEntities()) {
        if (version < 3 && addedInVersion3.contains(current->sqlName)) continue;
        TableSpec table = *current;
        auto insertAfter = [&](const char* after, const char* column) {
            const int index = table.columnIndex(QString::fromLatin1(after));
            table.columns.insert(table.columns.begin() + index + 1, nullable(textColumn(column)));
        };
        if (table.sqlName == "songs") insertAfter("linked_audio_display_name", "linked_audio_bookmark_base64");
        // Every table with a custom-file display name column gets its bookmark column right after
        // it.
        if (table.columnIndex(u"audio_cue_custom_file_display_name") >= 0)
            insertAfter("audio_cue_custom_file_display_name", "audio_cue_custom_file_bookmark_base64");
        // Version 1 files lack these two preset columns.
        if (version < 2 && table.sqlName == "metronome_presets") {
            std::erase_if(table.columns, [](const ColumnSpec& c) {
                return c.sqlName == "click_sound_set" || c.sqlName == "master_volume_percent";
            });
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

std::vector<Song> writeOldFile(const QString& path, int version) {
    std::vector<Song> songs;
    // A bare session is used, so no migration runs and the file keeps exactly the old layout.
    DbSession session(testDatabaseOptions(path));
    session.connect();
    // All tables and rows are written in one transaction that commits only at the end.
    DbTransaction transaction(session);
    for (const auto& table : oldSchema(version)) session.execute(table.createStatement().toStdString());
    // The old version number is stored in user_version; the fault tests read it back to tell an
    // upgraded file from an untouched one.
    session.execute("PRAGMA user_version = " + std::to_string(version));
    for (int i = 0; i < 3; ++i) {
        // Creation times fall by one second per song: song-0 at 1700000000, song-1 at 1699999999,
        // song-2 at 1699999998.
        Song song = sampleSong(QStringLiteral("song-%1").arg(i), QStringLiteral("Song %1").arg(i), 1700000000 - i);
        // Below version 3 the ending tables do not exist, so the expected songs must not carry
        // endings.
        if (version < 3)
            for (auto& loop : song.loops) loop.alternativeEndings.clear();
        SongStore::saveSong(session, song);
        songs.push_back(song);
    }
    // The extra bookmark columns are given values, so the file holds data there when it is opened.
    session.execute("UPDATE songs SET linked_audio_bookmark_base64 = 'Ym9vaw=='");
    session.execute("UPDATE song_events SET audio_cue_custom_file_bookmark_base64 = 'Ym9vaw=='");
    // Only version 3 files have the ending tables, so only they receive ending bookmark values and
    // a stored beatmap row.
    if (version == 3) {
        session.execute("UPDATE song_alternative_ending_events SET audio_cue_custom_file_bookmark_base64 = 'x'");
        // A stale stored beatmap: the open replaces it.
        session.execute(
            "INSERT INTO song_beatmap_entries VALUES ('song-0:1', 'song-0', 0, 1, 'old', 'notation', 1, 1, "
            "NULL, NULL, NULL, 60, 4, 4, 'one', '[]', '[]', '[]')");
    }
    // Version 1 lacks the two preset columns, so the insert names its columns; the later branch is
    // positional and relies on the column order oldSchema keeps.
    if (version < 2) {
        session.execute(
            "INSERT INTO metronome_presets (id, name, bpm, beats_per_bar, beat_unit, subdivision, "
            "accent_pattern_json, interval_milliseconds, interval_bpm_step_enabled, interval_bpm_step, "
            "interval_max_duration_milliseconds) VALUES ('p1', 'Old', 90, 3, 4, 'two', '[\"high\"]', 30000, 1, 5, "
            "NULL)");
    } else {
        session.execute(
            "INSERT INTO metronome_presets VALUES ('p1', 'Old', 90, 3, 4, 'two', 'blip', 70, '[\"high\"]', "
            "30000, 1, 5, NULL)");
    }
    // The setlist item points at song-0 and the step at the item, so the foreign keys are
    // satisfied.
    session.execute("INSERT INTO setlists VALUES ('l1', 'Gig', 1700000100)");
    session.execute("INSERT INTO setlist_items VALUES ('i1', 'l1', 0, 'song-0', 'Song 0', 1, 0)");
    session.execute(
        "INSERT INTO setlist_transition_steps VALUES ('t1', 'i1', 0, 'audio', 0, 'voice', 'Next', NULL, "
        "NULL, NULL, 'Ym9vaw==', 90)");
    transaction.commit();
    return songs;
}

std::unique_ptr<SQLite::Database> openRaw(const QString& filePath) {
    return std::make_unique<SQLite::Database>(filePath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

// If the file cannot be opened, an empty array is returned.
QByteArray fileDigest(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace orvanta::testing
