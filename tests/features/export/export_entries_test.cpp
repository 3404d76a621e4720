/*
 * Checks that the registry wires the export feature together. The export controller registers a
 * shutdown flush named "export" that can be awaited. The sheet factory builds a song's sheet from
 * its kind, id and title. That sheet estimates its duration by itself from the song library,
 * showing the same text as the controller's own estimate, and then shows the options view.
 */
#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "app/state/shutdown_flushes.h"
#include "features/export/export_controller.h"
#include "features/export/export_sheet_factory.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// The title carries markup so the heading can be checked to keep the title exactly as given.
Song storedSong() {
    Song song;
    song.id = QStringLiteral("song-1");
    song.title = QStringLiteral("Take <b>2</b>");
    song.createdAt = QDateTime::fromSecsSinceEpoch(1750000000);
    song.startBpm = 120;
    song.countInBars = 1;
    song.endBar = 4;
    return song;
}

TEST(ExportEntries, ControllerFlushesAtShutDownAndTheSheetEstimatesFromTheLibrary) {
    TestAppRegistry app;
    Registry& registry = app.registry();
    awaitTask(registry.read(songRepositoryProvider).saveSong(storedSong()));

    std::shared_ptr<ExportController> controller = registry.get(exportControllerProvider);
    QStringList flushes;
    // The names are gathered first, then only the "export" entry's flush is run and awaited.
    for (const auto& entry : registry.read(shutdownFlushesProvider).entries()) flushes << entry.name;
    EXPECT_TRUE(flushes.contains(QStringLiteral("export")));
    for (const auto& entry : registry.read(shutdownFlushesProvider).entries())
        if (entry.name == QStringLiteral("export")) awaitTask(entry.flush());

    std::unique_ptr<ExportSheetController> sheet(
        registry.read(exportSheetFactoryProvider).create(QStringLiteral("song"), QStringLiteral("song-1"),
                                                          QStringLiteral("Take <b>2</b>")));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->heading(), QStringLiteral("Export Take <b>2</b>"));
    EXPECT_FALSE(sheet->isSetlist());
    // The sheet starts estimating by itself once created; the test waits for that to end before it
    // compares the text with a direct estimate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->estimating(); }));
    const std::chrono::microseconds expected = awaitTask(controller->estimateDuration(SongExportSource{QStringLiteral("song-1")}, true));
    EXPECT_EQ(sheet->durationText(), ExportSheetController::formatDuration(expected));
    EXPECT_GT(expected, 0us);
    EXPECT_EQ(sheet->view(), QStringLiteral("options"));
}

}  // namespace
