// orvanta_bench_songs_list [--songs N]: the songs list page (SongsScreen over the registry, as the
// application shows it) over a database of N generated songs (1,000 by default): open to the first
// frame showing rows and, within it, the first list's arrival to that frame; frame times while the
// page's list scrolls from top to bottom; a save made elsewhere until its row has changed in the
// list (p95 of 20, with the count of model resets and whether the scroll position held); the
// all-songs re-emission after a save; and the duration estimate of a 20-item setlist. Prints the
// load average beside the figures. Exits non-zero only when a result is wrong.

#include "bench_report.h"
#include "first_list_arrival.h"
#include "app/app_qml.h"
#include "app/qml_entries.h"
#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/db/app_database.h"
#include "core/db/song_dao.h"
#include "core/logging/logger.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "core/repositories/sqlite_song_repository.h"
#include "features/export/export_controller.h"
#include "features/songs/songs_list_provider.h"

#include "core/db/db_test_support.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

using orvanta::bench::check;
using orvanta::bench::metric;
using orvanta::bench::msSince;
using orvanta::bench::percentile;

void printLoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return;
    metric("load_average_1m", QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0).toDouble(), "load");
}

// The songs list page in a window of its own, on the registry's entries.
struct View {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    QQuickItem* page = nullptr;
    QQuickItem* list = nullptr;
    std::vector<double> frameTimes;
    QElapsedTimer sinceFrame;

    explicit View(Registry& registry) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        registry.read(qmlEngineSlotProvider).engine = &engine;
        App::attach(engine, registry);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Orvanta.Songs\nSongsScreen { width: 480; height: 800 }", QUrl());
        page = qobject_cast<QQuickItem*>(component.create());
        if (!page) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        page->setParentItem(window->contentItem());
        list = page->findChild<QQuickItem*>(QStringLiteral("songsList"));
        window->resize(480, 800);
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, [this] {
            if (sinceFrame.isValid()) frameTimes.push_back(msSince(sinceFrame));
            sinceFrame.restart();
        });
    }
    ~View() { delete page; }
    int rowsShown() const { return list && list->isVisible() ? list->property("count").toInt() : 0; }
};

int run(int songCount) {
    printLoadAverage();
    // The registry's database file, filled before anything opens it.
    TestAppRegistry app;
    Registry& registry = app.registry();
    const QString path = app.folder() + QStringLiteral("/orvanta.sqlite");
    std::vector<QString> ids;
    {
        std::mt19937 random(20261216);
        AppDatabase database(testDatabaseOptions(path));
        // The data-access object's save: generated songs may hold what the write validator refuses.
        for (int i = 0; i < songCount; ++i) {
            const Song song = randomSong(random, QStringLiteral("song-%1").arg(i, 5, 10, QLatin1Char('0')), 1700000000 + i);
            awaitTask(database.songDao().saveSong(song));
            awaitTask(database.songDao().regenerateBeatmap(song.id));
            ids.push_back(song.id);
        }
        awaitTask(database.close());
    }

    // Open to the first frame with rows: the page reads the list entry, which opens the database.
    QElapsedTimer timer;
    timer.start();
    View view(registry);
    if (!view.list) return 1;
    view.window->show();
    SongsListProvider& provider = registry.read(songsListProvider);
    AppDatabase& database = registry.read(appDatabaseProvider);
    const std::shared_ptr<SongRepository> songs = registry.get(songRepositoryProvider);
    bool framedRows = false;
    double firstFrameWithRows = 0;
    // The first list reaches the page once the database has opened and refreshed the stored
    // beatmaps; from there the page has to show it.
    const bench::FirstListArrival firstList(provider, timer);
    auto first = QObject::connect(view.window.get(), &QQuickWindow::frameSwapped, [&] {
        if (!framedRows && view.rowsShown() > 0) {
            framedRows = true;
            firstFrameWithRows = msSince(timer);
        }
    });
    runLoopUntil([&] { return framedRows; }, std::chrono::seconds(60));
    QObject::disconnect(first);
    check(framedRows && provider.count() == songCount && firstList.at >= 0, "first list shown");
    metric("songs_list.open_to_first_frame_with_rows", firstFrameWithRows, "ms");
    metric("songs_list.first_list_to_first_frame_with_rows", firstFrameWithRows - firstList.at, "ms");

    // Scrolling from top to bottom.
    view.frameTimes.clear();
    view.sinceFrame.invalidate();
    const double contentHeight = view.list->property("contentHeight").toDouble();
    for (double y = 0; y < contentHeight - 800; y += 24) {
        view.list->setProperty("contentY", y);
        view.window->update();
        runLoopFor(std::chrono::milliseconds(1));
        QCoreApplication::processEvents();
    }
    runLoopFor(std::chrono::milliseconds(50));
    check(!view.frameTimes.empty(), "frames while scrolling");
    metric("songs_list.scroll_frame_p95", percentile(view.frameTimes, 0.95), "ms");
    metric("songs_list.scroll_frame_max", view.frameTimes.empty() ? 0 : *std::max_element(view.frameTimes.begin(), view.frameTimes.end()), "ms");

    // A save made elsewhere until its row changed; the list keeps its place.
    view.list->setProperty("contentY", 80.0 * std::min(songCount / 2, 200));
    runLoopFor(std::chrono::milliseconds(20));
    const double scrollBefore = view.list->property("contentY").toDouble();
    int resets = 0;
    QObject::connect(provider.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    std::vector<double> saveToRow;
    std::vector<double> reemissions;
    for (int i = 0; i < 20; ++i) {
        const QString id = ids[static_cast<std::size_t>(i * 7) % ids.size()];
        Song song = *awaitTask(songs->getSongById(id));
        song = song.copyWith({.title = QStringLiteral("Saved elsewhere %1").arg(i)});
        bool changed = false;
        auto watch = QObject::connect(provider.model(), &QAbstractItemModel::dataChanged, [&] { changed = true; });
        int emitted = 0;
        auto emission = QObject::connect(&provider, &SongsListProvider::emitted, [&] { ++emitted; });
        QElapsedTimer saved;
        saved.start();
        awaitTask(database.songDao().saveSong(song));
        const double afterSave = msSince(saved);
        runLoopUntil([&] { return changed; });
        saveToRow.push_back(msSince(saved));
        reemissions.push_back(msSince(saved) - afterSave);
        QObject::disconnect(watch);
        QObject::disconnect(emission);
        check(changed && emitted == 1, "row changed after the save");
    }
    metric("songs_list.save_to_row_changed_p95", percentile(saveToRow, 0.95), "ms");
    metric("songs_list.reemission_after_save_p95", percentile(reemissions, 0.95), "ms");
    metric("songs_list.model_resets", resets, "count");
    metric("songs_list.scroll_moved_by", std::abs(view.list->property("contentY").toDouble() - scrollBefore), "px");
    check(resets == 0, "no model reset");

    // The estimate of a 20-item setlist.
    const std::shared_ptr<SetlistRepository> setlists = registry.get(setlistRepositoryProvider);
    Setlist setlist;
    setlist.id = QStringLiteral("set");
    setlist.title = QStringLiteral("Twenty");
    setlist.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    for (int i = 0; i < 20; ++i) {
        SetlistItem item;
        item.id = QStringLiteral("item-%1").arg(i);
        item.songId = ids[static_cast<std::size_t>(i) % ids.size()];
        item.songTitle = item.songId;
        item.transitionSteps = {{item.id + "-count", SetlistTransitionStepType::countInBars, 2, std::nullopt},
                                {item.id + "-pause", SetlistTransitionStepType::pauseTimer, 3, std::nullopt}};
        setlist.items.push_back(item);
    }
    awaitTask(setlists->saveSetlist(setlist));
    ExportController controller({.exportEngine = {}, .exportFileService = {}, .songs = [&] { return songs; },
                                 .setlists = [&] { return setlists; }});
    std::vector<double> estimates;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer estimating;
        estimating.start();
        const auto duration = awaitTask(controller.estimateDuration(SetlistExportSource{"set"}, true));
        estimates.push_back(msSince(estimating));
        check(duration.count() > 0, "setlist estimate");
    }
    metric("songs_list.setlist_estimate_20_items_p95", percentile(estimates, 0.95), "ms");
    printLoadAverage();
    return bench::exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    exposeAppEntriesToQml();
    int songs = 1000;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--songs"));
    if (at >= 0 && at + 1 < args.size()) songs = std::max(1, args[at + 1].toInt());
    Logging::setRootLevel(LogLevel::Warning);
    return run(songs);
}
