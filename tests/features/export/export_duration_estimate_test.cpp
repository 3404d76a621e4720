/*
 * Tests ExportController::estimateDuration against real SQLite song and setlist repositories in a
 * temporary database. The controller is given only the song and setlist factories, because
 * estimating needs no engine or file service. Songs are stored through plain(), which adds a meter
 * and a creation time, and setlists through saveSetlist(), which gives every item and step an id
 * unique to its setlist. One test checks the estimated lengths and the other checks the exact
 * error text for each missing or invalid record.
 */
#include "features/export/export_controller.h"

#include "core/db/db_test_support.h"
#include "core/export/export_fakes.h"
#include "core/errors/orvanta_error.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "core/repositories/sqlite_song_repository.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;
using Type = SetlistTransitionStepType;

namespace {

// A stored song: export_fakes' plain 4/4 song with a creation time and a meter.
Song plain(const QString& id, int bpm, int endBar, int countInBars, int beatsPerBar = 4, int beatUnit = 4) {
    // beatsPerBar and beatUnit default to 4/4, so only the 6/8 song overrides them.
    Song song = plainSong(id, bpm, endBar, countInBars).copyWith({.beatsPerBar = beatsPerBar, .beatUnit = beatUnit});
    song.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    return song;
}

struct ExportEstimateTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    std::shared_ptr<SqliteSongRepository> songs = std::make_shared<SqliteSongRepository>(database.songDao());
    std::shared_ptr<SqliteSetlistRepository> setlists = std::make_shared<SqliteSetlistRepository>(database.setlistDao());
    ExportController controller{{.exportEngine = {},
                                 .exportFileService = {},
                                 .songs = [this] { return songs; },
                                 .setlists = [this] { return setlists; }}};

    void saveSetlist(const QString& id, std::vector<SetlistItem> items) {
        Setlist setlist;
        setlist.id = id;
        setlist.title = id;
        setlist.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
        // Item and step ids are unique across setlists.
        for (auto& each : items) {
            each.id = id + "-" + each.id;
            for (std::size_t i = 0; i < each.transitionSteps.size(); ++i)
                each.transitionSteps[i].id = each.id + "-" + QString::number(i);
        }
        setlist.items = std::move(items);
        awaitTask(setlists->saveSetlist(setlist));
    }

    // Awaits the controller's estimate to completion; any error it raises reaches the caller.
    std::chrono::microseconds estimate(ExportSource source, bool countIn) {
        return awaitTask(controller.estimateDuration(std::move(source), countIn));
    }
};

}  // namespace

// Song "a": 4 bars plus 2 count-in bars at 2 s a bar give 12 s, or 8 s without the count-in. Song
// "b" bars are 6 beats of 333,333 µs, 1,999,998 µs each, so 3 bars plus 1 count-in bar give 4 ×
// 1,999,998 µs. The manual step adds no time to the sum. Item 2's 5,999,994 µs is 3 × 1,999,998
// µs.
TEST_F(ExportEstimateTest, EstimatesAreTheRenderedLength) {
    // 4/4 at 120: 2 s a bar. 6/8 at 90: beat 333,333 µs, bar 2 s.
    awaitTask(songs->saveSong(plain("a", 120, 4, 2)));
    awaitTask(songs->saveSong(plain("b", 90, 3, 1, 6, 8)));
    Song changesAtBarOne = plain("c", 60, 2, 0);
    changesAtBarOne.tempoChanges = {{"c-t", 1, 120, 4, 4}};  // bar 1 plays at 120, so a bar is 2 s
    awaitTask(songs->saveSong(changesAtBarOne));
    // The trailing false marks the item disabled; with no enabled item the estimate is zero.
    saveSetlist("none-enabled", {item("i1", "a", {step(Type::pauseTimer, 5)}, false)});
    saveSetlist("steps", {item("i1", "a", {step(Type::countInBars, 2), step(Type::pauseTimer, 5),
                                            step(Type::manual), step(Type::countInBars, 1)}),
                          item("i2", "b"), item("i3", "a", {}, false), item("i4", "c", {step(Type::countInBars, 1)})});

    const struct {
        const char* name;
        ExportSource source;
        bool countIn;
        std::chrono::microseconds expected;
    } cases[] = {
        {"song with its count-in", SongExportSource{"a"}, true, 12s},
        {"song without count-in", SongExportSource{"a"}, false, 8s},
        {"6/8 song with its count-in", SongExportSource{"b"}, true, 4 * 1'999'998us},
        {"setlist with no enabled item", SetlistExportSource{"none-enabled"}, true, 0s},
        // Item 1: 2 + 1 count-in bars (6 s) and a 5 s pause before 8 s of song; item 2: 6 s of
        // song without its count-in; item 3 skipped; item 4: a bar at bar 1's tempo, then 2 bars.
        {"setlist with steps, count-in on", SetlistExportSource{"steps"}, true, 6s + 5s + 8s + 5'999'994us + 2s + 4s},
        // The export renders count-in and pause steps as silence either way.
        {"setlist with steps, count-in off", SetlistExportSource{"steps"}, false, 6s + 5s + 8s + 5'999'994us + 2s + 4s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(estimate(c.source, c.countIn), c.expected);
    }
}

// Each case must raise an OrvantaError whose text() matches exactly: a missing song, a missing
// setlist, a setlist that names a deleted song, and a stored step that the validator now refuses.
TEST_F(ExportEstimateTest, EstimatesRaiseWhatTheyMeet) {
    awaitTask(songs->saveSong(plain("a", 120, 4, 0)));
    saveSetlist("deleted-song", {item("i1", "a"), item("i2", "gone")});
    // Stored before the validator refused such steps.
    saveSetlist("bad-step", {item("i1", "a", {step(Type::countInBars, 1)})});
    // The raw update bypasses the repository's validation and sets every stored step's value to 0;
    // only "bad-step" has steps, so only it is affected.
    await(database.run([](DbSession& s) { s.execute("UPDATE setlist_transition_steps SET value = 0"); }));
    const struct {
        ExportSource source;
        QString error;
    } cases[] = {
        {SongExportSource{"gone"}, "Song not found: gone"},
        {SetlistExportSource{"missing"}, "Setlist not found: missing"},
        {SetlistExportSource{"deleted-song"}, "Song not found: gone"},
        {SetlistExportSource{"bad-step"}, "step.value: count-in bars must be at least 1 (value: 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // try/catch is used instead of EXPECT_THROW so the exact error text can be compared.
        try {
            estimate(c.source, true);
            ADD_FAILURE() << "no error";
        } catch (const OrvantaError& error) {
            EXPECT_EQ(error.text(), c.error);
        }
    }
}
