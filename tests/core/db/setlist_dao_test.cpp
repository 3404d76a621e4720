/*
 * Exercises SetlistDao against a temporary SQLite file. The tests cover whole-setlist round trips
 * with items and transition steps, resaves that replace child rows, a failing save that must leave
 * stored data unchanged, listing order, watch streams and a load that meets an unknown step type.
 * Dao calls are asynchronous tasks that each test waits on with awaitTask. Raw rows are checked or
 * altered through a separate connection that openRaw opens on the same file. Each test gets its
 * own TempDir, so no rows carry over between tests.
 */
#include "core/db/setlist_dao.h"

#include "core/db/song_dao.h"
#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The cue defaults to none, and the save then leaves all six cue columns NULL, as the first test
// checks.
SetlistTransitionStep step(const QString& id, SetlistTransitionStepType type, int value,
                           std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep{id, type, value, std::move(cue)};
}

// The title is derived from the song id, for example "Song s1". Playback is on and attached audio
// is off unless the caller changes them.
SetlistItem item(const QString& id, const QString& songId, std::vector<SetlistTransitionStep> steps = {}) {
    SetlistItem result;
    result.id = id;
    result.songId = songId;
    result.songTitle = QStringLiteral("Song ") + songId;
    result.playbackEnabled = true;
    result.playAttachedAudio = false;
    result.transitionSteps = std::move(steps);
    return result;
}

// Every item and step id is prefixed with the setlist id, so setlists "a" and "b" can be saved
// side by side without key clashes. The failed-save test depends on this. Item 1 carries four
// steps: countInBars 2, pauseTimer 30, an audio step with a voice cue, and manual. Item 2 has no
// steps. Item 3 has one pauseTimer 0 step. Items 1 and 3 both name song "s1", so a song may appear
// twice in a setlist.
Setlist sampleSetlist(const QString& id, qint64 createdAtSeconds = 1700000000) {
    using T = SetlistTransitionStepType;
    const AudioCue voice{AudioCueType::voice, QStringLiteral("Next up"), QStringLiteral("en"), std::nullopt,
                         std::nullopt, 90};
    Setlist setlist;
    setlist.id = id;
    setlist.title = QStringLiteral("Friday");
    setlist.createdAt = QDateTime::fromSecsSinceEpoch(createdAtSeconds);
    setlist.items = {item(id + "-i1", QStringLiteral("s1"),
                          {step(id + "-st1", T::countInBars, 2), step(id + "-st2", T::pauseTimer, 30),
                           step(id + "-st3", T::audio, 0, voice), step(id + "-st4", T::manual, 0)}),
                     item(id + "-i2", QStringLiteral("s2")),
                     item(id + "-i3", QStringLiteral("s1"), {step(id + "-st5", T::pauseTimer, 0)})};
    // Item 2 is switched off so that the false value of playbackEnabled is also covered by the
    // round trip.
    setlist.items[1].playbackEnabled = false;
    return setlist;
}

// Members are initialised in declaration order. The temporary directory therefore exists before
// file is built from it, and file is set before AppDatabase opens it. setlists is a reference to
// the dao that database owns.
struct SetlistDaoTest : ::testing::Test {
    TempDir dir;
    QString file = dir.filePath("orvanta.sqlite");
    AppDatabase database{testDatabaseOptions(file)};
    SetlistDao& setlists = database.setlistDao();

    // Each call opens a new raw connection and reads the first column of the first row as an
    // integer. The tests also use it to read a single sort_order value, not only counts.
    std::int64_t count(const char* sql) { return openRaw(file)->execAndGet(sql).getInt64(); }
};

}  // namespace

// Comparing the whole Setlist checks that items and steps come back in list order, with createdAt
// at whole-second precision. A setlist with no items round trips too. An unknown id yields nullopt
// rather than an error.
TEST_F(SetlistDaoTest, SavedSetlistLoadsBackWholeInListOrder) {
    const Setlist setlist = sampleSetlist(QStringLiteral("a"));
    awaitTask(setlists.saveSetlist(setlist));
    EXPECT_EQ(awaitTask(setlists.getSetlistById(setlist.id)), setlist);

    Setlist empty;
    empty.id = QStringLiteral("empty");
    empty.title = QStringLiteral("Empty");
    empty.createdAt = QDateTime::fromSecsSinceEpoch(1600000000);
    awaitTask(setlists.saveSetlist(empty));
    EXPECT_EQ(awaitTask(setlists.getSetlistById(empty.id)), empty);
    EXPECT_EQ(awaitTask(setlists.getSetlistById(QStringLiteral("missing"))), std::nullopt);

    // A step without a cue leaves all six cue columns null.
    EXPECT_EQ(count("SELECT count(*) FROM setlist_transition_steps WHERE id = 'a-st1' AND audio_cue_type IS NULL"
                    " AND audio_cue_voice_text IS NULL AND audio_cue_voice_identifier IS NULL"
                    " AND audio_cue_custom_file_path IS NULL AND audio_cue_custom_file_display_name IS NULL"
                    " AND audio_cue_volume_percent IS NULL"),
              1);
}

// After the resave, sort_order is rewritten from each item's new list position: a-i3 becomes 0 and
// a-i2 becomes 1. Item a-i1 disappears together with its four steps, so only a-i3's single step is
// left.
TEST_F(SetlistDaoTest, SavingAgainRewritesItemsAndDropsTheRemovedItemsSteps) {
    Setlist setlist = sampleSetlist(QStringLiteral("a"));
    awaitTask(setlists.saveSetlist(setlist));
    // Reverse the order and drop the item that had four steps.
    setlist = setlist.copyWith({.title = QStringLiteral("Saturday"),
                                .items = std::vector{setlist.items[2], setlist.items[1]}});
    awaitTask(setlists.saveSetlist(setlist));

    EXPECT_EQ(awaitTask(setlists.getSetlistById(setlist.id)), setlist);
    EXPECT_EQ(count("SELECT count(*) FROM setlist_items"), 2);
    EXPECT_EQ(count("SELECT sort_order FROM setlist_items WHERE id = 'a-i3'"), 0);
    EXPECT_EQ(count("SELECT sort_order FROM setlist_items WHERE id = 'a-i2'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM setlist_transition_steps"), 1);
}

TEST_F(SetlistDaoTest, AFailedSaveLeavesTheSetlistAsItWas) {
    const Setlist first = sampleSetlist(QStringLiteral("a"));
    const Setlist second = sampleSetlist(QStringLiteral("b"));
    awaitTask(setlists.saveSetlist(first));
    awaitTask(setlists.saveSetlist(second));

    // The new version of "b" takes an item id that "a" holds: the insert fails half-way.
    Setlist clash = second.copyWith({.title = QStringLiteral("Renamed"),
                                     .items = std::vector{item(QStringLiteral("b-new"), QStringLiteral("s9")),
                                                          item(QStringLiteral("a-i1"), QStringLiteral("s9"))}});
    // The second item's id is already a primary key belonging to setlist "a", so the save throws.
    EXPECT_THROW(awaitTask(setlists.saveSetlist(clash)), std::exception);
    // Setlist "b" must come back with its old title and all three old items. The save has to be
    // all or nothing even though its first item could have been written.
    EXPECT_EQ(awaitTask(setlists.getSetlistById(second.id)), second);
    EXPECT_EQ(awaitTask(setlists.getSetlistById(first.id)), first);
}

// Ordering is by createdAt descending, then id ascending. "b" at 200 comes first. "a" and "c" tie
// at 100, so "a" comes before "c", even though "c" was saved first.
TEST_F(SetlistDaoTest, ListsNewestFirstAndTiesById) {
    awaitTask(setlists.saveSetlist(sampleSetlist(QStringLiteral("c"), 100)));
    awaitTask(setlists.saveSetlist(sampleSetlist(QStringLiteral("b"), 200)));
    awaitTask(setlists.saveSetlist(sampleSetlist(QStringLiteral("a"), 100)));
    std::vector<QString> ids;
    for (const auto& setlist : awaitTask(setlists.getAllSetlists())) ids.push_back(setlist.id);
    EXPECT_EQ(ids, (std::vector<QString>{"b", "a", "c"}));
}

// Each watch emits once when it is first listened to, giving an empty list and nullopt. A save
// adds one emission to each watch. Writes to songs, and a setlist delete that matches no row, add
// none. A real delete adds a third emission, and the cascade leaves no items or steps behind.
TEST_F(SetlistDaoTest, WatchesFollowSetlistWritesOnly) {
    SongDao& songs = database.songDao();
    StreamRecorder<std::vector<Setlist>> all;
    StreamRecorder<std::optional<Setlist>> one;
    all.listen(setlists.watchAllSetlists());
    one.listen(setlists.watchSetlistById(QStringLiteral("a")));
    // awaitIdle lets queued emissions arrive before the counts are checked.
    awaitIdle(database);
    ASSERT_EQ(all.values.size(), 1u);
    EXPECT_TRUE(all.values.back().empty());
    EXPECT_EQ(one.values.back(), std::nullopt);

    const Setlist setlist = sampleSetlist(QStringLiteral("a"));
    awaitTask(setlists.saveSetlist(setlist));
    awaitIdle(database);
    EXPECT_EQ(all.values.size(), 2u);
    EXPECT_EQ(one.values.back(), setlist);

    // Songs are not watched, even the ones the items name; a delete that finds nothing notifies nobody.
    awaitTask(songs.saveSong(sampleSong(QStringLiteral("s1"))));
    awaitTask(songs.deleteSong(QStringLiteral("s1")));
    awaitTask(setlists.deleteSetlist(QStringLiteral("missing")));
    awaitIdle(database);
    EXPECT_EQ(all.values.size(), 2u);
    EXPECT_EQ(one.values.size(), 2u);
    // Deleting song s1 does not touch the setlist's items, because setlist_items.song_id has no
    // foreign key to songs.
    EXPECT_EQ(awaitTask(setlists.getSetlistById(setlist.id)), setlist);

    awaitTask(setlists.deleteSetlist(setlist.id));
    awaitIdle(database);
    EXPECT_EQ(all.values.size(), 3u);
    EXPECT_TRUE(all.values.back().empty());
    EXPECT_EQ(one.values.back(), std::nullopt);
    EXPECT_EQ(count("SELECT count(*) FROM setlist_items"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM setlist_transition_steps"), 0);
}

TEST_F(SetlistDaoTest, AStoredStepTypeThatNamesNoValueFailsTheLoad) {
    awaitTask(setlists.saveSetlist(sampleSetlist(QStringLiteral("a"))));
    awaitIdle(database);
    // The new type string matches no SetlistTransitionStepType value.
    openRaw(file)->exec("UPDATE setlist_transition_steps SET type = 'countIn' WHERE id = 'a-st1'");
    // Neither load skips the bad row. Both the single load and the full listing fail with
    // ArgumentError.
    EXPECT_THROW(awaitTask(setlists.getSetlistById(QStringLiteral("a"))), ArgumentError);
    EXPECT_THROW(awaitTask(setlists.getAllSetlists()), ArgumentError);
}
