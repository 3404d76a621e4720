// orvanta_bench_song_editor [--size small|large|all]: the song editor page itself (QML module
// Orvanta.SongEditor) on a registry of the application's entries over a temporary database, UI timers
// on virtual time. For a typical song (200 bars, 5 tempo changes, 2 loops) and a large one (the beatmap
// benchmark's generated song at its largest size under the played-bar limit, made valid): the song from
// its delivery to the form (the form's fields of the song) to the first frame painted with the form,
// and beside it the same frame from the screen's creation (the database read included, and for the
// process's first page the first creation of the page's QML types); a Title keystroke to the next frame
// (p95 of 40); the auto-save timer firing to the change stored, delivered back and merged into the form,
// with the longest UI-loop stall meanwhile; and, on a song of 10,000 expanded accent rows, a pattern edit
// to the next frame. Prints "metric <name> <value> <unit>" lines and the load average; exits non-zero
// only when a result is wrong. `--size small` (the smoke run) measures the typical song only.

#include "bench_report.h"
#include "generated_beatmap_song.h"
#include "load_average.h"
#include "quick_screen.h"
#include "app/app_qml.h"
#include "app/qml_entries.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/timing/tempo_map_evaluator.h"
#include "core/widgets/kit_fonts.h"
#include "features/song_editor/screen/song_editor_sections.h"
#include "features/song_editor/song_editor_form_model.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickStyle>
#include <QTimer>

#include <cstring>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

using orvanta::bench::check;
using orvanta::bench::metric;
using orvanta::bench::msSince;
using orvanta::bench::Screen;

Song typicalSong() {
    Song song;
    song.id = QStringLiteral("typical");
    song.title = QStringLiteral("Typical");
    song.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    song.endBar = 200;
    song.countInBars = 2;
    // Item ids are keys across songs: the large song's generated items use the plain names.
    for (int i = 0; i < 5; ++i)
        song.tempoChanges.push_back({QStringLiteral("typical-tempo-%1").arg(i), 33 + 32 * i, 100 + 10 * i, i % 2 == 0 ? 3 : 4, 4});
    song.loops = {{QStringLiteral("typical-loop-0"), 9, 16, 3, {}}, {QStringLiteral("typical-loop-1"), 65, 72, 1, {}}};
    song.beatPatterns = {{QStringLiteral("typical-pattern-0"), 1, {AccentLevel::high, AccentLevel::normal}, Subdivision::one, {}}};
    return song;
}

// The beatmap benchmark's song with every pattern's accents within its bar's beats.
Song largeSong() {
    Song song = bench::generatedSong(94);
    song.id = QStringLiteral("large");
    song.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    const TempoMapEvaluator map;
    for (auto& pattern : song.beatPatterns) {
        const auto beats = static_cast<std::size_t>(map.resolveAtBar(song, pattern.barIndex).beatsPerBar);
        if (pattern.accents.size() > beats) pattern.accents.resize(beats);
    }
    for (auto& loop : song.loops)
        for (auto& ending : loop.alternativeEndings)
            for (auto& pattern : ending.beatPatterns)
                if (pattern.accents.size() > 3) pattern.accents.resize(3);  // the ending's 3/4
    return song;
}

// 10,000 bars with one pattern: as many expanded rows as the preview lists.
Song manyRowsSong() {
    Song song;
    song.id = QStringLiteral("rows");
    song.title = QStringLiteral("Rows");
    song.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    song.endBar = 10000;
    song.beatPatterns = {{QStringLiteral("pattern"), 1, {AccentLevel::high, AccentLevel::low}, Subdivision::one, {}}};
    return song;
}

QByteArray screenQml(const QString& songId) {
    return QStringLiteral("import QtQuick\nimport Orvanta.SongEditor\nSongEditorScreen { songId: \"%1\" }\n")
        .arg(songId)
        .toUtf8();
}

struct Opened {
    std::unique_ptr<Screen> screen;
    SongEditorFormModel* form = nullptr;
    double createdToFrameMs = -1;
    double deliveredToFrameMs = -1;
};

Opened open(QQmlEngine& engine, const QString& songId) {
    Opened opened;
    QElapsedTimer since;
    since.start();
    opened.screen = std::make_unique<Screen>(engine, screenQml(songId));
    opened.form = opened.screen->root ? opened.screen->root->findChild<SongEditorFormModel*>() : nullptr;
    if (!opened.form) return opened;
    // The song reaches the form when the form first takes its fields (before the screen reacts to it);
    // a song at hand while the screen was built counts as delivered then.
    double deliveredAt = opened.form->status() == SongEditorFormModel::Status::Ready ? msSince(since) : -1;
    const auto delivery = QObject::connect(opened.form, &SongEditorFormModel::fieldsChanged, [&] {
        if (deliveredAt < 0) deliveredAt = msSince(since);
    });
    opened.createdToFrameMs = opened.screen->untilFramePainted(since, [&] {
        return opened.form->status() == SongEditorFormModel::Status::Ready &&
               opened.screen->find(QStringLiteral("songEditorTitleField")) != nullptr;
    });
    QObject::disconnect(delivery);
    if (opened.createdToFrameMs >= 0 && deliveredAt >= 0) opened.deliveredToFrameMs = opened.createdToFrameMs - deliveredAt;
    return opened;
}

void sendKey(QQuickWindow& window, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(&window, &press);
    QGuiApplication::sendEvent(&window, &release);
}

void measureSong(TestAppRegistry& app, QQmlEngine& engine, const Song& stored, const QString& size) {
    awaitTask(app.registry().read(songRepositoryProvider).saveSong(stored));
    Opened opened = open(engine, stored.id);
    check(opened.deliveredToFrameMs >= 0, size + ": form painted");
    if (opened.deliveredToFrameMs < 0) return;
    metric(QStringLiteral("song_editor.%1.delivered_to_first_frame").arg(size), opened.deliveredToFrameMs, "ms");
    metric(QStringLiteral("song_editor.%1.created_to_first_frame").arg(size), opened.createdToFrameMs, "ms");
    Screen& screen = *opened.screen;
    SongEditorFormModel& form = *opened.form;
    // The opening's own save, out of the way.
    app.scheduler->advance(std::chrono::milliseconds(600));
    awaitTask(form.flushAutoSave());

    // Title keystrokes, each to the next frame.
    QQuickItem* title = screen.find(QStringLiteral("songEditorTitleField"));
    QQuickItem* input = title ? itemNamed(title, QStringLiteral("textInput")) : nullptr;
    check(input != nullptr, size + ": title input");
    if (!input) return;
    input->forceActiveFocus();
    std::vector<double> keystrokes;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer since;
        since.start();
        const QString before = form.titleText();
        sendKey(*screen.window, Qt::Key_A, QStringLiteral("a"));
        keystrokes.push_back(screen.untilFramePainted(since, [&] { return form.titleText() != before; }));
    }
    check(form.titleText() == stored.title + QString(40, QLatin1Char('a')), size + ": typed title");
    metric(QStringLiteral("song_editor.%1.title_keystroke_to_frame_p95").arg(size), bench::percentile(keystrokes, 0.95), "ms");

    // The debounce fires: stored, delivered back and merged, with the loop's longest stall.
    const QString typed = form.titleText();
    QElapsedTimer clock;
    QTimer ticker;
    qint64 lastTick = 0, longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start(1);
    app.scheduler->advance(std::chrono::milliseconds(500));
    const bool merged = runLoopUntil(
        [&] { return form.song() && form.song()->title == typed && form.titleText() == typed; }, std::chrono::seconds(30));
    const double savedMs = clock.nsecsElapsed() / 1e6;
    longest = std::max(longest, clock.nsecsElapsed() - lastTick);
    ticker.stop();
    check(merged, size + ": stored and delivered back");
    metric(QStringLiteral("song_editor.%1.timer_to_stored_and_merged").arg(size), savedMs, "ms");
    metric(QStringLiteral("song_editor.%1.longest_ui_stall_while_saving").arg(size), longest / 1e6, "ms");
}

void measureExpandedRows(TestAppRegistry& app, QQmlEngine& engine) {
    const Song stored = manyRowsSong();
    awaitTask(app.registry().read(songRepositoryProvider).saveSong(stored));
    Opened opened = open(engine, stored.id);
    check(opened.createdToFrameMs >= 0, "rows: form painted");
    if (opened.createdToFrameMs < 0) return;
    auto* sections = opened.screen->root->findChild<SongEditorSections*>();
    check(sections && sections->expandedRows()->count() == 10000, "rows: 10,000 expanded rows");
    if (!sections) return;
    QElapsedTimer since;
    since.start();
    auto patterns = opened.form->beatPatterns();
    patterns.front().accents = {AccentLevel::low, AccentLevel::high};
    opened.form->replaceBeatPatterns(patterns);
    const double ms = opened.screen->untilFramePainted(since, [&] {
        const auto& rows = sections->expandedRows()->rows();
        return rows.size() == 10000 && rows.back().accents.front() == AccentLevel::low;
    });
    check(ms >= 0, "rows: pattern edit painted");
    metric(QStringLiteral("song_editor.pattern_edit_10000_rows_to_frame"), ms, "ms");
    // Leave without a pending save of this song.
    awaitTask(opened.form->flushAutoSave());
}

int run(const QString& size) {
    printLoadAverage();
    TestAppRegistry app(AppVariant::desktop);
    Registry& registry = app.registry();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registry.read(qmlEngineSlotProvider).engine = &engine;
    App::attach(engine, registry);

    measureSong(app, engine, typicalSong(), QStringLiteral("typical"));
    if (size != QLatin1String("small")) measureSong(app, engine, largeSong(), QStringLiteral("large"));
    measureExpandedRows(app, engine);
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
    QString size = QStringLiteral("all");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--size") == 0) size = QString::fromLatin1(argv[i + 1]);
    if (size != QLatin1String("small") && size != QLatin1String("large") && size != QLatin1String("all")) {
        std::fprintf(stderr, "usage: orvanta_bench_song_editor [--size small|large|all]\n");
        return 2;
    }
    return run(size);
}
