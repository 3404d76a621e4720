// orvanta_bench_setlists [--setlists N]: the setlist screens themselves (QML module Orvanta.Setlists)
// on a registry of the application's entries over a temporary database holding N setlists of 20 items
// with 2 transition steps each and 1,000 songs (N = 50 by default). Measures: the setlists list to its
// first frame painted with rows, from its creation and from its first list's arrival; a 100-item
// setlist editor to its first frame with rows; "Move down" on the first item until the move is stored
// and the editor has repainted, with the row's delegate kept; 20 quick toggles of one item's flag
// until all are stored, in order; the song browser over 1,000 songs to its first frame with rows, from
// its creation and from its list's arrival. Prints "metric <name> <value> <unit>" lines and the load
// average; exits non-zero only when a result is wrong.

#include "bench_report.h"
#include "first_list_arrival.h"
#include "app/app_qml.h"
#include "app/qml_entries.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/widgets/kit_fonts.h"
#include "features/setlists/screen/setlist_editor_source.h"
#include "features/setlists/setlists_list_provider.h"
#include "features/setlists/setlists_screen_controller.h"
#include "features/songs/songs_list_provider.h"
#include "load_average.h"
#include "quick_screen.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

using orvanta::bench::check;
using orvanta::bench::FirstListArrival;
using orvanta::bench::metric;
using orvanta::bench::msSince;
using orvanta::bench::Screen;

QString songId(int i) { return QStringLiteral("song-%1").arg(i, 4, 10, QLatin1Char('0')); }

Setlist generatedSetlist(const QString& id, int items, int minute) {
    Setlist setlist{id, QStringLiteral("Setlist %1").arg(id), QDateTime(QDate(2026, 12, 1), QTime(0, 0)).addSecs(60 * minute), {}};
    for (int i = 0; i < items; ++i) {
        const QString itemId = QStringLiteral("%1-item-%2").arg(id).arg(i);
        setlist.items.push_back(SetlistItem{
            itemId, songId(i), QStringLiteral("Song %1").arg(i), true, true,
            {{itemId + "-count", SetlistTransitionStepType::countInBars, 2, std::nullopt},
             {itemId + "-pause", SetlistTransitionStepType::pauseTimer, 90, std::nullopt}}});
    }
    return setlist;
}

int run(int setlistCount) {
    printLoadAverage();
    TestAppRegistry app(AppVariant::desktop);
    Registry& registry = app.registry();
    auto& setlists = registry.read(setlistRepositoryProvider);
    auto& songs = registry.read(songRepositoryProvider);

    for (int i = 0; i < 1000; ++i) {
        Song song;
        song.id = songId(i);
        song.title = QStringLiteral("Song %1").arg(i);
        song.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i);
        song.endBar = 16;
        awaitTask(songs.saveSong(song));
    }
    for (int i = 0; i < setlistCount; ++i) awaitTask(setlists.saveSetlist(generatedSetlist(QStringLiteral("s%1").arg(i), 20, i)));
    awaitTask(setlists.saveSetlist(generatedSetlist(QStringLiteral("big"), 100, -1)));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registry.read(qmlEngineSlotProvider).engine = &engine;
    App::attach(engine, registry);

    // The list to its first frame with rows.
    {
        QElapsedTimer since;
        since.start();
        Screen list(engine, "import QtQuick\nimport Orvanta.Setlists\nSetlistsScreen {}\n");
        const FirstListArrival arrival(registry.read(setlistsListProvider), since);
        const double ms = list.untilFramePainted(since, [&] {
            const QQuickItem* rows = list.find(QStringLiteral("setlistsList"));
            return rows && rows->isVisible() && rows->property("count").toInt() == setlistCount + 1;
        });
        check(ms >= 0, "setlists list painted with rows");
        metric("setlists.open_to_list_rows_painted", ms, "ms");
        metric("setlists.list_first_rows_painted", ms - arrival.at, "ms");
    }

    // A 100-item editor to its first frame with rows, then Move down and 20 toggles.
    {
        QElapsedTimer since;
        since.start();
        Screen editor(engine, "import QtQuick\nimport Orvanta.Setlists\nSetlistEditorScreen { setlistId: \"big\" }\n");
        auto* source = editor.root ? editor.root->findChild<SetlistEditorSource*>() : nullptr;
        check(source != nullptr, "editor source");
        if (!source) return 1;
        const double first = editor.untilFramePainted(since, [&] {
            return source->itemCount() == 100 && editor.find(QStringLiteral("setlistEditorItem-big-item-0")) != nullptr;
        });
        check(first >= 0, "editor painted with rows");
        metric("setlists.editor_100_items_first_frame", first, "ms");

        auto& controller = registry.read(setlistsScreenControllerProvider);
        QQuickItem* row = editor.find(QStringLiteral("setlistEditorItem-big-item-0"));
        QElapsedTimer moved;
        moved.start();
        controller.requestMoveItem(QStringLiteral("big"), QStringLiteral("big-item-0"), 1);
        const double move = editor.untilFramePainted(moved, [&] {
            const auto& stored = source->setlist();
            return stored && stored->items.size() == 100 && stored->items[1].id == QStringLiteral("big-item-0");
        });
        check(move >= 0, "move stored and repainted");
        check(editor.find(QStringLiteral("setlistEditorItem-big-item-0")) == row, "moved row kept its delegate");
        metric("setlists.move_down_stored_and_repainted", move, "ms");

        QElapsedTimer toggled;
        toggled.start();
        for (int i = 0; i < 20; ++i)
            controller.requestSetPlaybackEnabled(QStringLiteral("big"), QStringLiteral("big-item-5"), i % 2 == 1);
        // The last request (on) lands after the other 19; a lost or reordered one would leave it off.
        controller.requestSetPlayAttachedAudio(QStringLiteral("big"), QStringLiteral("big-item-5"), false);
        const bool stored = runLoopUntil([&] {
            const auto& s = source->setlist();
            return s && !s->items[5].playAttachedAudio;
        }, std::chrono::seconds(30));
        const double toggles = msSince(toggled);
        const Setlist after = awaitTask(setlists.loadSetlist(QStringLiteral("big")));
        check(stored && after.items[5].playbackEnabled && !after.items[5].playAttachedAudio, "20 toggles stored in order");
        metric("setlists.twenty_toggles_stored", toggles, "ms");
    }

    // The song browser over 1,000 songs to its first frame with rows.
    {
        QElapsedTimer since;
        since.start();
        Screen browser(engine, "import QtQuick\nimport Orvanta.Setlists\nItem { SongBrowserDialog { id: d; "
                               "Component.onCompleted: d.open() } }\n");
        const FirstListArrival arrival(registry.read(songsListProvider), since);
        const double ms = browser.untilFramePainted(since, [&] {
            // The dialog shows in the window's overlay, an item of the window's content.
            QQuickItem* list = itemNamed(browser.window->contentItem(), QStringLiteral("songBrowserList"));
            return list && list->isVisible() && list->property("count").toInt() == 1000;
        });
        check(ms >= 0, "song browser painted with rows");
        metric("setlists.open_to_song_browser_rows_painted", ms, "ms");
        metric("setlists.song_browser_rows_painted", ms - arrival.at, "ms");
    }
    printLoadAverage();
    return bench::exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication application(argc, argv);
    loadKitFonts();
    exposeAppEntriesToQml();
    int setlists = 50;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--setlists") == 0) setlists = std::atoi(argv[i + 1]);
    return run(setlists);
}
