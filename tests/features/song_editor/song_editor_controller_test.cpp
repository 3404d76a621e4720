/*
 * Tests SongEditorController against a SQLite song repository in a temporary database. The tests
 * cover saving edited details onto the stored song, repository errors passing through with their
 * text unchanged, and the item factories. The fixture gives the controller its repository through
 * a lambda over the shared pointer. detailsOf copies a Song into the SongDetails shape that
 * saveSongDetails takes. awaitTask runs each coroutine task to the end, so every check sees the
 * finished result.
 */
#include "features/song_editor/song_editor_controller.h"

#include "core/db/db_test_support.h"
#include "core/errors/orvanta_error.h"
#include "core/repositories/sqlite_song_repository.h"
#include "support/await_task.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Members are initialised in declaration order, and that order matters: the database needs dir's
// path, songs needs the database's DAO, and the controller needs songs.
struct SongEditorControllerTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    std::shared_ptr<SqliteSongRepository> songs = std::make_shared<SqliteSongRepository>(database.songDao());
    SongEditorController controller{{.songRepository = [this] { return songs; }, .newUuid = {}}};

    // The values follow SongDetails' member order; the song id is not among them, because
    // saveSongDetails takes it from the Song it is given.
    SongEditorController::SongDetails detailsOf(const Song& song) {
        return {song.title,       song.startBpm, song.beatsPerBar,  song.beatUnit,    song.countInBars, song.endBar,
                song.tempoChanges, song.loops,   song.songEvents,   song.beatPatterns, song.linkedAudio};
    }
};

}  // namespace

TEST_F(SongEditorControllerTest, SavesTheDetailsOnTheStoredSong) {
    const Song base = sampleSong("s1");
    awaitTask(songs->saveSong(base));
    const struct {
        const char* name;
        std::function<void(SongEditorController::SongDetails&)> change;
        std::function<void(Song&)> expected;
    } cases[] = {
        {"title trimmed", [](auto& d) { d.title = "  Intro \t"; }, [](Song& s) { s.title = "Intro"; }},
        {"no linked audio file clears it", [](auto& d) { d.linkedAudio.reset(); }, [](Song& s) { s.linkedAudio.reset(); }},
        {"every field", [](auto& d) {
             d.startBpm = 90;
             d.beatsPerBar = 3;
             d.beatUnit = 8;
             d.countInBars = 0;
             d.endBar = 20;
             d.tempoChanges.pop_back();
             d.loops.clear();
             d.songEvents.clear();
             d.beatPatterns.clear();
         },
         [](Song& s) {
             // tempoChanges is not among these copyWith fields, so its last entry is dropped
             // separately, matching the change above.
             s = s.copyWith({.startBpm = 90, .beatsPerBar = 3, .beatUnit = 8, .countInBars = 0, .endBar = 20,
                             .loops = std::vector<SongLoop>{}, .songEvents = std::vector<SongEvent>{},
                             .beatPatterns = std::vector<SongBarBeatPattern>{}});
             s.tempoChanges.pop_back();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The base song is stored again before each case, so every case starts from the same row
        // and no case sees another's edits.
        awaitTask(songs->saveSong(base));
        auto details = detailsOf(base);
        c.change(details);
        awaitTask(controller.saveSongDetails(base, details));
        Song expected = base;
        c.expected(expected);
        EXPECT_EQ(awaitTask(songs->getSongById("s1")), expected);
    }
    // This runs after the loop, against the song as the last case left it.
    awaitTask(controller.regenerateBeatmap("s1"));
    EXPECT_FALSE(awaitTask(songs->loadSongBeatmap("s1")).isEmpty());
}

TEST_F(SongEditorControllerTest, ErrorsOfTheRepositoryPassUnchanged) {
    const Song base = sampleSong("s1");
    // On a task that does not throw, this returns "<no error>", so a missing error shows as a
    // failed text comparison instead of passing silently.
    auto errorOf = [](QCoro::Task<void> task) {
        try {
            awaitTask(std::move(task));
        } catch (const OrvantaError& error) {
            return error.text();
        }
        return QStringLiteral("<no error>");
    };
    // A song deleted from the list is never made again by an editor save.
    EXPECT_EQ(errorOf(controller.saveSongDetails(base, detailsOf(base))), "Song not found: s1");
    // The failed save left no row behind.
    EXPECT_FALSE(awaitTask(songs->getSongById("s1")));
    auto refused = detailsOf(base);
    refused.startBpm = 500;
    // The song is stored now, so the next save reaches the startBpm range check (20 to 320)
    // instead of the not-found error.
    awaitTask(songs->saveSong(base));
    EXPECT_EQ(errorOf(controller.saveSongDetails(base, refused)),
              "Song.startBpm: Song.startBpm must be between 20 and 320. (value: 500)");
    EXPECT_EQ(errorOf(controller.regenerateBeatmap("gone")), "Cannot regenerate beatmap: song not found (gone)");
}

TEST(SongEditorItems, FactoriesCopyTheirArgumentsUnderFreshIds) {
    // The repository getter is left empty: the factories are expected to build items without
    // reading any song.
    SongEditorController controller({.songRepository = {}, .newUuid = {}});
    const auto first = controller.createTempoChange({.barIndex = 5, .bpm = 140, .beatsPerBar = 3, .beatUnit = 4});
    const auto second = controller.createTempoChange({.barIndex = 5, .bpm = 140, .beatsPerBar = 3, .beatUnit = 4});
    EXPECT_NE(first.id, second.id);
    // Apart from its new id, the item equals the arguments field by field.
    EXPECT_EQ(first, (SongTempoChange{first.id, 5, 140, 3, 4}));

    const auto loop = controller.createLoop({.startBar = 2, .endBar = 4, .repeatCount = 1});
    EXPECT_TRUE(loop.alternativeEndings.empty());
    EXPECT_EQ(std::tie(loop.startBar, loop.endBar, loop.repeatCount), std::make_tuple(2, 4, 1));
    EXPECT_NE(loop.id, controller.createLoop({.startBar = 2, .endBar = 4, .repeatCount = 1}).id);

    // The label is trimmed, trailing newline included, as the expected "Chorus" shows.
    const auto event = controller.createSongEvent(
        {.barIndex = 3, .label = "  Chorus \n", .audioCue = std::nullopt, .audioCueBarsBefore = 1});
    EXPECT_EQ(event, (SongEvent{event.id, 3, "Chorus", std::nullopt, 1}));

    const auto pattern = controller.createBeatPattern(
        {.barIndex = 2, .accents = {AccentLevel::high, AccentLevel::mute}, .subdivision = Subdivision::three,
         .repeatPass = 2});
    EXPECT_EQ(pattern, (SongBarBeatPattern{pattern.id, 2, {AccentLevel::high, AccentLevel::mute}, Subdivision::three, 2}));
    // The pattern id parses as a QUuid of the random version, even though newUuid was left empty.
    EXPECT_EQ(QUuid(pattern.id).version(), QUuid::Random);
}
