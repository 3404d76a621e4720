// The shared UI kit under load: expanded accent rows of a large song (full and half size, the ratio
// shows whether the build grows linearly), the first and the cached render of a background glow, a
// background frame at 1440 x 900 on the software renderer, and the beat indicator with the BPM
// read-out driven at 320 BPM in 32nds (directly, through a script handler, and an empty handler's
// floor beside them).
//
//   orvanta_bench_kit [--rows N] [--patterns N] [--seconds S]
//
// Defaults: 10,000 rows, 2,000 patterns, 30 s of beats. Exits non-zero when a result is wrong.

#include "core/widgets/kit_fonts.h"
#include "core/widgets/loop_expanded_accent_rows.h"
#include "core/widgets/ov_beat_indicator_state.h"
#include "core/widgets/shadow_image_cache.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orvanta_WidgetsPlugin)

namespace orvanta {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// This thread's CPU time: pure computations are timed by it, so a loaded machine's preemption does
// not count (frames are timed by the wall clock, beside the load average).
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::min<double>(values.size() - 1, p * (values.size() - 1) + 0.5))];
}

// A song that lists `rows` rows: one loop of 10 bars with 2 extra passes every 40 bars, patterns
// spread over the bars, a third of them for one pass.
Song largeSong(int rows, int patterns) {
    Song song;
    song.beatsPerBar = 4;
    int listed = 0, bar = 1;
    while (listed < rows) {
        if (bar % 40 == 1 && listed + 30 <= rows) {
            song.loops.push_back(SongLoop{.startBar = bar, .endBar = bar + 9, .repeatCount = 2});
            listed += 30;
            bar += 10;
        } else {
            ++listed;
            ++bar;
        }
    }
    song.endBar = bar - 1;
    for (int i = 0; i < patterns; ++i) {
        SongBarBeatPattern pattern;
        pattern.barIndex = 1 + (i * 7919) % song.endBar;
        pattern.accents = {AccentLevel::high, AccentLevel::low, AccentLevel::normal, AccentLevel::low};
        if (i % 3 == 0) pattern.repeatPass = 1 + i % 3;
        song.beatPatterns.push_back(pattern);
    }
    return song;
}

bool benchExpandedRows(int rows, int patterns) {
    const Song fullSong = largeSong(rows, patterns);
    const Song halfSong = largeSong(rows / 2, patterns / 2);
    bool ok = true;
    const auto timed = [&ok](const Song& song, std::size_t expected) {
        const double start = threadCpuMs();
        const auto built = LoopExpandedAccentRows::build(song);
        const double ms = threadCpuMs() - start;
        ok = ok && built.size() == expected;
        return ms;
    };
    // One untimed build of each first, then the two sizes in turn, so that neither is measured
    // alone on a cold heap and caches.
    timed(fullSong, static_cast<std::size_t>(rows));
    timed(halfSong, static_cast<std::size_t>(rows / 2));
    std::vector<double> fullMs, halfMs;
    for (int run = 0; run < 9; ++run) {
        fullMs.push_back(timed(fullSong, static_cast<std::size_t>(rows)));
        halfMs.push_back(timed(halfSong, static_cast<std::size_t>(rows / 2)));
    }
    const double full = percentile(fullMs, 0.5);
    const double half = percentile(halfMs, 0.5);
    std::printf("metric kit_expanded_rows_full_median_cpu %.3f ms\n", full);
    std::printf("metric kit_expanded_rows_half_median_cpu %.3f ms\n", half);
    std::printf("metric kit_expanded_rows_ratio_full_over_half %.2f x\n", half > 0 ? full / half : 0.0);
    if (!ok) std::fprintf(stderr, "expanded rows: wrong row count\n");
    return ok;
}

bool benchOrbGlow() {
    ShadowImageCache cache;
    const ShadowShape orb{250, 250, 125, 150, 80};
    const QColor colour = QColor::fromRgbF(0.608, 0.365, 1.0, 0.10);
    const double start = threadCpuMs();
    const auto first = cache.tinted(orb, colour);
    const double firstMs = threadCpuMs() - start;
    std::vector<double> cached;
    for (int i = 0; i < 1000; ++i) {
        const auto began = Clock::now();
        const auto again = cache.tinted(orb, colour);
        cached.push_back(msSince(began));
        if (again != first) return false;
    }
    std::printf("metric kit_orb_glow_first_render_cpu %.3f ms\n", firstMs);
    std::printf("metric kit_orb_glow_cached_p95 %.4f ms\n", percentile(cached, 0.95));
    return first && !first->image.isNull();
}

struct FrameClock {
    std::vector<double> renderMs;
    std::vector<double> intervalMs;
    Clock::time_point began, lastSwap;
    bool swapped = false;
};

void watchFrames(QQuickWindow& window, FrameClock& frames) {
    QObject::connect(&window, &QQuickWindow::beforeRendering, &window, [&frames] { frames.began = Clock::now(); },
                     Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::afterRendering, &window,
                     [&frames] { frames.renderMs.push_back(msSince(frames.began)); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] {
        const auto now = Clock::now();
        if (frames.swapped) frames.intervalMs.push_back(std::chrono::duration<double, std::milli>(now - frames.lastSwap).count());
        frames.lastSwap = now;
        frames.swapped = true;
    }, Qt::DirectConnection);
}

std::unique_ptr<QQuickWindow> showScene(QQmlEngine& engine, const QByteArray& qml, QSize size, QQuickItem*& root) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    auto window = std::make_unique<QQuickWindow>();
    window->resize(size);
    root->setParentItem(window->contentItem());
    root->setSize(size);
    window->show();
    return window;
}

void runFor(double ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool benchBackgroundFrames(QQmlEngine& engine, double seconds) {
    QQuickItem* root = nullptr;
    auto window = showScene(engine, "import QtQuick\nimport Orvanta.Widgets\nOVAnimatedBackground {}", {1440, 900}, root);
    if (!window) return false;
    FrameClock frames;
    runFor(500);  // first frames blur the orbs once
    watchFrames(*window, frames);
    runFor(seconds * 1000);
    std::printf("metric kit_background_frames %zu count\n", frames.renderMs.size());
    std::printf("metric kit_background_frame_p95 %.3f ms\n", percentile(frames.renderMs, 0.95));
    std::printf("metric kit_background_frame_max %.3f ms\n", percentile(frames.renderMs, 1.0));
    delete root;
    return frames.renderMs.size() > 5;
}

// How a beat reaches the indicator and the read-out: their functions called directly, as the kit
// offers them; through a script handler as the live screen's listener does; and an empty script
// handler, the floor of any script call on this machine.
enum class BeatPath { direct, scriptHandler, emptyScriptHandler };

// Beats at 320 BPM in 32nds over 32 dots for `seconds`, each timed from the call to its return by
// the wall clock and by this thread's CPU time (which a loaded machine's preemption does not
// inflate); frames are timed meanwhile.
bool benchBeats(QQmlEngine& engine, double seconds, BeatPath path, const char* name) {
    QQuickItem* root = nullptr;
    auto window = showScene(engine, "import QtQuick\nimport Orvanta.Widgets\nColumn {\n"
                                    "  property alias beats: beats\n  property alias bpm: bpm\n"
                                    "  function beat(number, level) { bpm.pulse(); beats.activateBeat(number, level) }\n"
                                    "  function nothing(number, level) {}\n"
                                    "  OVBeatIndicator { id: beats; width: 400; beatCount: 32 }\n"
                                    "  OVBpmDisplay { id: bpm; bpm: 320 }\n}",
                            {480, 400}, root);
    if (!window) return false;
    auto* beats = root->property("beats").value<QObject*>();
    auto* bpm = root->property("bpm").value<QObject*>();
    FrameClock frames;
    runFor(300);
    watchFrames(*window, frames);
    std::vector<double> activationUs, activationCpuUs;
    const auto beat = std::chrono::microseconds(23438);  // 60 s / 320 BPM / 8 (unit 32)
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    auto next = Clock::now();
    int number = 0;
    bool ok = true;
    while (Clock::now() < end) {
        while (Clock::now() < next) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const int beatNumber = number % 32 + 1;
        const QVariant level = number % 4 == 0 ? 0 : 1;
        const auto start = Clock::now();
        const double startCpu = threadCpuMs();
        switch (path) {
        case BeatPath::direct:
            ok = ok && QMetaObject::invokeMethod(beats, "activateBeat", Q_ARG(int, beatNumber), Q_ARG(QVariant, level));
            ok = ok && QMetaObject::invokeMethod(bpm, "pulse");
            break;
        case BeatPath::scriptHandler:
            ok = ok && QMetaObject::invokeMethod(root, "beat", Q_ARG(QVariant, beatNumber), Q_ARG(QVariant, level));
            break;
        case BeatPath::emptyScriptHandler:
            ok = ok && QMetaObject::invokeMethod(root, "nothing", Q_ARG(QVariant, beatNumber), Q_ARG(QVariant, level));
            break;
        }
        activationCpuUs.push_back((threadCpuMs() - startCpu) * 1000);
        activationUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++number;
        next += beat;
    }
    if (path != BeatPath::emptyScriptHandler) {
        // Every dot was lit at least once: the last one too, and in its level's size.
        const auto* indicator = qobject_cast<OVBeatIndicatorState*>(beats);
        const BeatDot* lastDot = indicator ? indicator->dot(31) : nullptr;
        const bool lit = lastDot && (number < 32 || lastDot->width() == 20);
        if (!lit)
            std::fprintf(stderr, "beats (%s): the last dot %s\n", name,
                         lastDot ? qPrintable(QStringLiteral("is %1 wide").arg(lastDot->width())) : "is missing");
        ok = ok && lit;
    }
    if (!ok) std::fprintf(stderr, "beats (%s): a call failed or a dot was not lit\n", name);
    std::printf("metric kit_beat_%s_activations %zu count\n", name, activationUs.size());
    std::printf("metric kit_beat_%s_activation_p95 %.1f us\n", name, percentile(activationUs, 0.95));
    std::printf("metric kit_beat_%s_activation_max %.1f us\n", name, percentile(activationUs, 1.0));
    std::printf("metric kit_beat_%s_activation_cpu_p95 %.1f us\n", name, percentile(activationCpuUs, 0.95));
    std::printf("metric kit_beat_%s_frame_render_max %.3f ms\n", name, percentile(frames.renderMs, 1.0));
    std::printf("metric kit_beat_%s_frame_interval_max %.3f ms\n", name, percentile(frames.intervalMs, 1.0));
    delete root;
    return ok && !activationUs.empty();
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    int rows = 10000, patterns = 2000;
    double seconds = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows")) rows = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--patterns")) patterns = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    }
    // The software renderer, as on machines without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    orvanta::loadKitFonts();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) std::printf("metric load_average_1m %.2f load\n", load[0]);
    bool ok = orvanta::benchExpandedRows(rows, patterns);
    ok = orvanta::benchOrbGlow() && ok;
    ok = orvanta::benchBackgroundFrames(engine, std::min(seconds, 5.0)) && ok;
    ok = orvanta::benchBeats(engine, seconds, orvanta::BeatPath::direct, "direct") && ok;
    ok = orvanta::benchBeats(engine, std::min(seconds, 5.0), orvanta::BeatPath::scriptHandler, "script") && ok;
    ok = orvanta::benchBeats(engine, std::min(seconds, 5.0), orvanta::BeatPath::emptyScriptHandler, "empty_script") && ok;
    return ok ? 0 : 1;
}
