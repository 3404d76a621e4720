/*
 * Tests the song list model's keyed updates and its row roles, and the song details provider's
 * shared watches. songsNamed builds songs from ids separated by spaces. It appends a star to the
 * titles of ids named in `changed`, so a row keeps its key but its data differs. Signals counts
 * each model signal and compares all five at once, so a mismatch prints every count.
 */
#include "features/songs/song_list_model.h"

#include "features/songs/song_details_provider.h"

#include "core/db/db_test_support.h"
#include "core/repositories/sqlite_song_repository.h"
#include "support/await_task.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

std::vector<Song> songsNamed(const QString& ids, const QString& changed = {}) {
    std::vector<Song> songs;
    for (const QString& id : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Song song;
        song.id = id;
        // The contains() check is a substring test on `changed`, so with single-letter ids "a"
        // marks only song "a".
        song.title = changed.contains(id) ? id + "*" : id;
        songs.push_back(song);
    }
    return songs;
}

struct Signals {
    int inserted = 0, removed = 0, moved = 0, changed = 0, resets = 0;
    friend bool operator==(const Signals&, const Signals&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Signals& s) {
        return out << "inserted " << s.inserted << ", removed " << s.removed << ", moved " << s.moved << ", changed "
                   << s.changed << ", resets " << s.resets;
    }
};

}  // namespace

// Example with "mixed": a b c d e becomes f d a x c. b and e are not next to each other, so they
// leave in two removes. f and x are not adjacent, so they arrive in two inserts. a's new title
// gives one dataChanged. "reversed" needs three moves, and "new song on top" is one insert with no
// moves.
TEST(SongListModel, FollowsEachListByKeyWithoutAReset) {
    const struct {
        const char* name;
        QString before;
        QString after;
        QString changed;  // ids whose title changes
        Signals expected;
    } cases[] = {
        {"first list in one insert", "", "a b c", "", {1, 0, 0, 0, 0}},
        {"new songs side by side in one insert", "a d", "a b c d", "", {1, 0, 0, 0, 0}},
        {"new song on top", "a b c", "n a b c", "", {1, 0, 0, 0, 0}},
        {"one row changed", "a b c", "a b c", "b", {0, 0, 0, 1, 0}},
        {"nothing changed", "a b c", "a b c", "", {0, 0, 0, 0, 0}},
        {"deleted in the middle", "a b c d", "a d", "", {0, 1, 0, 0, 0}},
        {"saved with a newer time moves up", "a b c d", "c a b d", "c", {0, 0, 1, 1, 0}},
        {"reversed", "a b c d", "d c b a", "", {0, 0, 3, 0, 0}},
        {"all gone", "a b c", "", "", {0, 1, 0, 0, 0}},
        {"mixed", "a b c d e", "f d a x c", "a", {2, 2, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SongListModel model;
        // In Fatal mode the tester checks the model's consistency around every signal and aborts
        // on the first break.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setItems(songsNamed(c.before));
        Signals seen;
        // These connections come after the first setItems, so only the second update's signals are
        // counted.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++seen.inserted; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++seen.removed; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++seen.moved; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++seen.changed; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++seen.resets; });
        const auto after = songsNamed(c.after, c.changed);
        model.setItems(after);
        // Apart from the signals, the model must end up holding exactly the new list.
        EXPECT_EQ(model.items(), after);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(SongListModel, RowsShowTitleAndMeterAsPlainData) {
    SongListModel model;
    Song song;
    // An id with URL characters and a title with markup must come back unchanged. The subtitle is
    // "BPM · beatsPerBar/beatUnit".
    song.id = "a/b?c#d";
    song.title = "<b>x</b><img src=a.png>";
    song.startBpm = 96;
    song.beatsPerBar = 7;
    song.beatUnit = 8;
    model.setItems({song});
    const QModelIndex row = model.index(0);
    EXPECT_EQ(model.data(row, SongListModel::IdRole).toString(), song.id);
    EXPECT_EQ(model.data(row, SongListModel::TitleRole).toString(), song.title);
    EXPECT_EQ(model.data(row, SongListModel::SubtitleRole).toString(), QStringLiteral("96 BPM \u00b7 7/8"));
}

// Watches of the same id are one shared object, so watchedCount counts ids: s1 and "missing" make
// 2. A missing song still loads, with exists false. The rename reaches the watch as exactly one
// changed signal.
TEST(SongDetailsProvider, HoldersOfOneSongShareAWatchThatEndsWithTheLastOfThem) {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    auto songs = std::make_shared<SqliteSongRepository>(database.songDao());
    awaitTask(songs->saveSong(sampleSong("s1")));
    SongDetailsProvider provider(songs);

    auto first = provider.watch("s1");
    auto second = provider.watch("s1");
    auto other = provider.watch("missing");
    EXPECT_EQ(first, second);
    EXPECT_EQ(provider.watchedCount(), 2u);
    EXPECT_TRUE(runLoopUntil([&] { return first->loaded() && other->loaded(); }));
    EXPECT_EQ(first->song(), sampleSong("s1"));
    EXPECT_FALSE(other->exists());

    int changes = 0;
    QObject::connect(first.get(), &SongDetailsWatch::changed, [&] { ++changes; });
    awaitTask(songs->renameSong("s1", "Renamed"));
    EXPECT_TRUE(runLoopUntil([&] { return changes == 1; }));
    EXPECT_EQ(first->song()->title, "Renamed");

    first.reset();
    // Dropping `first` keeps the count at 2 because `second` still holds the shared s1 watch.
    EXPECT_EQ(provider.watchedCount(), 2u);
    second.reset();
    other.reset();
    EXPECT_EQ(provider.watchedCount(), 0u);
    // After every holder is gone, a new watch starts fresh and reloads from the repository, so it
    // sees the renamed title.
    auto again = provider.watch("s1");
    EXPECT_TRUE(runLoopUntil([&] { return again->loaded(); }));
    EXPECT_EQ(again->song()->title, "Renamed");
}
