/*
 * Drives a full test registry through the song entries: it creates a song with the songs screen
 * controller, saves its details with the song editor controller, and deletes songs, checking that
 * the watched list, the details watch and the active editor song follow. The list and the watch
 * update asynchronously after each repository write, so every check polls with QTest::qWaitFor
 * instead of reading the state right away.
 */
#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/library_entries.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/songs/song_details_provider.h"
#include "features/songs/songs_list_provider.h"
#include "features/songs/songs_screen_controller.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The song entries over one test registry: the real repository on a database of its own.
TEST(SongsEntries, CreateRenameAndDeleteReachTheWatchedListAndTheActiveEditorSong) {
    TestAppRegistry app;
    Registry& registry = app.registry();
    SongsListProvider& list = registry.read(songsListProvider);
    SongsScreenController& controller = registry.read(songsScreenControllerProvider);
    // The list loads asynchronously, so reading count() before it reports Ready could see an empty
    // model that is still filling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.status() == SongsListProvider::Status::Ready; }));
    EXPECT_EQ(list.count(), 0);

    // awaitTask runs the creation to completion. The returned id is the one later used for the
    // beatmap load, the details watch and the final delete.
    const QString id = awaitTask(controller.createSong(QStringLiteral("Intro")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == 1; }));
    EXPECT_EQ(list.songs().front().title, QStringLiteral("Intro"));
    // A freshly created song already has a stored beatmap, so loading it must not throw.
    EXPECT_NO_THROW(awaitTask(registry.read(songRepositoryProvider).loadSongBeatmap(id)));

    // The editor's controller writes through the same repository.
    Song base = list.songs().front();
    // The title carries spaces on both sides so the watch below can show that saving trims it to
    // "Verse".
    SongEditorController::SongDetails details{.title = QStringLiteral("  Verse "),
                                              .startBpm = 96,
                                              .beatsPerBar = 3,
                                              .beatUnit = 4,
                                              .countInBars = 1,
                                              .endBar = 8};
    awaitTask(registry.read(songEditorControllerProvider).saveSongDetails(base, details));
    std::shared_ptr<SongDetailsWatch> watch = registry.read(songDetailsProvider).watch(id);
    // song() is tested before it is dereferenced because the watch may not have loaded yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->song() && watch->song()->title == QStringLiteral("Verse"); }));
    EXPECT_EQ(watch->song()->startBpm, 96);

    // Deleting another song leaves the editor's song; deleting its own clears it.
    ActiveEditorSong& active = registry.read(activeEditorSongProvider);
    active.set(*watch->song());
    const QString other = awaitTask(controller.createSong(QStringLiteral("Outro")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == 2; }));
    controller.requestDelete(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == 1; }));
    // This short extra wait gives any late reaction to the other song's delete time to arrive
    // before the active song is checked.
    QTest::qWait(10);
    EXPECT_TRUE(active.present());
    controller.requestDelete(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !active.present(); }));
    // Once its song is gone, the watch reports loaded but not existing, and the list is empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == 0 && watch->loaded() && !watch->exists(); }));
}

}  // namespace
