/*
 * Builds a fixed sample library for backup tests, plus a database wrapper that stores it, reads it
 * back and dumps every table as text. fixedLibrary holds two songs, one setlist and two presets,
 * covering loops with an alternative ending, tempo changes, events with voice, pulse and
 * custom-file cues, beat patterns, linked audio, all four transition-step types, and a setlist
 * item whose song does not exist. The library's timestamps are local times, so
 * useCentralEuropeanTime should run before it is built to fix their instants. BackupDatabase
 * writes through the song, setlist and preset repositories and reads raw rows back for comparison.
 */
#include "backup_test_library.h"

#include "core/db/app_schema.h"
#include "core/db/db_test_support.h"
#include "support/await_task.h"

#include <QStringList>

#include <SQLiteCpp/Statement.h>

#include <cstdlib>
#include <ctime>

namespace orvanta::testing {

using namespace std::chrono_literals;

void useCentralEuropeanTime() {
    // POSIX TZ rule: CET one hour east of UTC, with summer time from March's last Sunday to
    // October's last Sunday at 03:00. tzset makes the C library reload it.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
}

namespace {

QDateTime local(int year, int month, int day, int hour, int minute) {
    // Qt::LocalTime makes the instant depend on the process time zone set above.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

AudioCue cue(AudioCueType type, int volume) {
    AudioCue result;
    result.type = type;
    result.volumePercent = volume;
    return result;
}

Song encore() {
    Song song;
    song.id = QStringLiteral("5b0e7f4a-0000-4000-8000-000000000001");
    song.title = QStringLiteral("Encore");
    song.createdAt = local(2024, 5, 1, 12, 0);
    song.startBpm = 120;
    song.countInBars = 2;
    song.endBar = 16;
    song.tempoChanges = {{QStringLiteral("tc-1"), 9, 140, 3, 4}};

    SongLoopAlternativeEnding ending;
    ending.id = QStringLiteral("ending-1");
    ending.repeatPass = 1;
    ending.lengthBars = 2;
    ending.tempoChanges = {{QStringLiteral("ending-tc-1"), 2, 100, 4, 4}};
    ending.songEvents = {{QStringLiteral("ending-ev-1"), 1, QStringLiteral("Turn"), cue(AudioCueType::highPulse, 90), 0}};
    ending.beatPatterns = {{QStringLiteral("ending-bp-1"), 1, {AccentLevel::high, AccentLevel::mute}, Subdivision::two,
                            std::nullopt}};
    // Only the first loop carries an alternative ending, and the second has none.
    song.loops = {{QStringLiteral("loop-1"), 1, 4, 1, {ending}}, {QStringLiteral("loop-2"), 9, 12, 2, {}}};

    AudioCue voice = cue(AudioCueType::voice, 80);
    voice.voiceText = QStringLiteral("Chorus now");
    AudioCue file = cue(AudioCueType::customFile, 55);
    file.customFilePath = QStringLiteral("/cues/horn.wav");
    file.customFileDisplayName = QStringLiteral("horn.wav");
    // One event per cue case: no cue, a voice cue with text, and a custom file cue with path and
    // display name.
    song.songEvents = {{QStringLiteral("ev-1"), 5, QStringLiteral("Verse"), std::nullopt, 0},
                       {QStringLiteral("ev-2"), 9, QStringLiteral("Chorus"), voice, 1},
                       {QStringLiteral("ev-3"), 13, QStringLiteral("Horns"), file, 2}};
    song.beatPatterns = {{QStringLiteral("bp-1"), 1,
                          {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal},
                          Subdivision::one, std::nullopt},
                         {QStringLiteral("bp-2"), 2, {AccentLevel::low}, Subdivision::three, 2}};
    song.linkedAudio = LinkedAudioFile{QStringLiteral("/audio/backing.wav"), QStringLiteral("backing.wav"), 250, 70, true};
    return song;
}

Song ballad() {
    Song song;
    song.id = QStringLiteral("5b0e7f4a-0000-4000-8000-000000000002");
    // Quotes, an em dash and an umlaut in the title check that escaping and UTF-8 survive a round
    // trip.
    song.title = QStringLiteral("Ballad \"slow\" — für Anna");
    song.createdAt = local(2024, 1, 15, 8, 30);
    song.startBpm = 72;
    song.beatsPerBar = 6;
    song.beatUnit = 8;
    song.endBar = 32;
    return song;
}

Setlist friday() {
    using T = SetlistTransitionStepType;
    Setlist setlist;
    setlist.id = QStringLiteral("setlist-1");
    setlist.title = QStringLiteral("Friday");
    setlist.createdAt = local(2024, 6, 1, 20, 0);
    SetlistItem first;
    first.id = QStringLiteral("item-1");
    // The first item refers to Encore by id. The second refers to an id no song has, with playback
    // and attached audio off, to cover the missing-song case.
    first.songId = encore().id;
    first.songTitle = QStringLiteral("Encore");
    // One transition step of each type: count-in bars, pause timer, audio cue and manual.
    first.transitionSteps = {{QStringLiteral("step-1"), T::countInBars, 2, std::nullopt},
                             {QStringLiteral("step-2"), T::pauseTimer, 10, std::nullopt},
                             {QStringLiteral("step-3"), T::audio, 0, cue(AudioCueType::midPulse, 75)},
                             {QStringLiteral("step-4"), T::manual, 0, std::nullopt}};
    SetlistItem second;
    second.id = QStringLiteral("item-2");
    second.songId = QStringLiteral("song-that-was-deleted");
    second.songTitle = QStringLiteral("Gone");
    second.playbackEnabled = false;
    second.playAttachedAudio = false;
    setlist.items = {first, second};
    return setlist;
}

MetronomePreset preset(const char* id, const char* name) {
    MetronomePreset result;
    result.id = QString::fromLatin1(id);
    // Names are decoded as UTF-8, while ids are plain Latin-1.
    result.name = QString::fromUtf8(name);
    result.accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal};
    return result;
}

}  // namespace

BackupContents fixedLibrary() {
    MetronomePreset intervals = preset("preset-2", "Intervals");
    intervals.bpm = 100;
    intervals.subdivision = Subdivision::two;
    intervals.clickSoundSet = ClickSoundSet::drumKit;
    intervals.masterVolumePercent = 90;
    intervals.intervalSettings = IntervalSettings{90s, true, 5, 600s};
    MetronomePreset warmUp = preset("preset-1", "Warm-up");
    return BackupContents{{encore(), ballad()}, {friday()}, {intervals, warmUp}};
}

// Includes 250 milliseconds and uses UTC, so the value does not depend on the TZ setting.
QDateTime fixedExportTime() { return QDateTime(QDate(2024, 7, 1), QTime(9, 15, 30, 250), Qt::UTC); }

// The path is kept so dumpTables can open its own raw connection to the same file.
BackupDatabase::BackupDatabase(const QString& path) : filePath(path), database(testDatabaseOptions(path)) {}

void BackupDatabase::store(const BackupContents& contents) {
    for (const auto& song : contents.songs) {
        awaitTask(songs.saveSong(song));
        // The beatmap is regenerated after each save, because it needs the stored song's id, so
        // the dump also includes the derived beatmap rows.
        awaitTask(songs.regenerateBeatmap(song.id));
    }
    for (const auto& setlist : contents.setlists) awaitTask(setlists.saveSetlist(setlist));
    for (const auto& preset : contents.presets) awaitTask(presets.savePreset(preset));
}

BackupContents BackupDatabase::contents() {
    return BackupContents{awaitTask(songs.getAllSongs()), awaitTask(setlists.getAllSetlists()),
                          awaitTask(presets.getAllPresets())};
}

QString BackupDatabase::dumpTables() {
    // Waits for pending work on the main connection so the raw connection sees every write.
    awaitIdle(database);
    auto raw = openRaw(filePath);
    QStringList lines;
    for (const TableSpec* table : schema::allSchemaEntities()) {
        // Ordering by id makes the dump independent of insertion order. The table name is
        // double-quoted as an SQL identifier.
        SQLite::Statement query(*raw, "SELECT * FROM \"" + table->sqlName.toStdString() + "\" ORDER BY \"id\"");
        while (query.executeStep()) {
            QStringList values{table->sqlName};
            for (int i = 0; i < query.getColumnCount(); ++i) {
                const auto column = query.getColumn(i);
                // Null columns print as NULL. Each line is the table name followed by its columns,
                // joined by '|'.
                values << (column.isNull() ? QStringLiteral("NULL") : QString::fromStdString(column.getString()));
            }
            lines << values.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace orvanta::testing
