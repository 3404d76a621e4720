// Speed of the song editor's waveform: fromClip over the desktop loader's 48,000 values and over a
// full 4-minute 44.1 kHz stereo clip, painting 4,800 peaks into a 1000×132 strip (and a short file
// with all of them in view), a 60 Hz pointer drag on the waveform editor in a real window on a
// private Xvfb with its GL renderer (frame intervals and frame times, for a 4-minute and a short
// file), and opening the inline editor on a 4-minute MP3 until its waveform shows, with the longest
// UI-loop stall meanwhile; and, where the loop dialog's case is built, a repeat-count change in a
// loop dialog of 10 passes of 50 items. --quick: short clips and a short drag on a narrow strip, for
// CI. Prints "metric <name> <value> <unit>" lines; exits non-zero only on wrong results.
#include "bench_report.h"
#include "load_average.h"
#include "quick_screen.h"
#include "app_process.h"
#include "ui_loop_timing.h"

#include "core/decoding/audio_fixtures.h"
#include "core/decoding/soloud_linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"
#include "features/song_editor/support/fake_item_target.h"
#include "support/app/recording_audio_engine.h"
#include "support/virtual_ui_scheduler.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <sndfile.h>

#ifdef ORVANTA_BENCH_LOOP_DIALOG
#include "loop_dialog_bench_case.h"
#endif

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

using namespace orvanta;
using orvanta::bench::check;
using orvanta::bench::metric;
using orvanta::bench::msSince;
using orvanta::bench::percentile;
using orvanta::testing::sineSamples;
using orvanta::testing::writeSoundFile;

template <typename Fn>
std::vector<double> timed(int runs, Fn&& fn) {
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        samples.push_back(msSince(timer));
    }
    return samples;
}

void benchFromClip(bool quick) {
    std::vector<float> values(48000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(std::fabs(std::sin(i * 0.01)));
    const ExportAudioClip desktop(std::move(values), 16000, 1);
    LinkedAudioWaveformData reduced;
    const auto small = timed(quick ? 5 : 50, [&] { reduced = LinkedAudioWaveformData::fromClip(desktop); });
    metric(QStringLiteral("waveform_from_clip_48000_values_ms"), percentile(small, 0.5), "ms");
    check(reduced.peakCount() == 4800 && reduced.durationMillis() == 3000, QStringLiteral("48,000 values: 4800 peaks, 3 s"));

    const int seconds = quick ? 10 : 240;
    const ExportAudioClip full(sineSamples(44100, 2, 44100LL * seconds), 44100, 2);
    const auto large = timed(quick ? 2 : 10, [&] { reduced = LinkedAudioWaveformData::fromClip(full); });
    metric(QStringLiteral("waveform_from_clip_%1s_stereo_44100_ms").arg(seconds), percentile(large, 0.5), "ms");
    const long long frames = 44100LL * seconds;
    const long long bucket = (frames + 4799) / 4800;
    check(reduced.peakCount() == (frames + bucket - 1) / bucket && reduced.durationMillis() == seconds * 1000,
          QStringLiteral("full clip: %1 peaks over its duration").arg(reduced.peakCount()));
    check(std::fabs(reduced.peaks()[100] - 0.5f) < 0.01f, QStringLiteral("full clip: peaks of the louder channel"));
}

LinkedAudioWaveformData fourMinutes() {
    std::vector<float> peaks(4800);
    for (std::size_t i = 0; i < peaks.size(); ++i) peaks[i] = static_cast<float>(0.2 + 0.8 * std::fabs(std::sin(i * 0.05)));
    return LinkedAudioWaveformData(std::move(peaks), 240000);
}

void benchPaint(bool quick) {
    const LinkedAudioWaveformData waveform = fourMinutes();
    QImage image(1000, 132, QImage::Format_ARGB32_Premultiplied);
    const auto samples = timed(quick ? 10 : 200, [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LinkedAudioWaveformPainter::paint(painter, QSizeF(1000, 132), waveform, 120000);
    });
    metric(QStringLiteral("waveform_paint_4800_peaks_1000x132_ms"), percentile(samples, 0.5), "ms");
    metric(QStringLiteral("waveform_paint_4800_peaks_1000x132_p95_ms"), percentile(samples, 0.95), "ms");
    // Short files show all their peaks: 4,800 of them across the strip for any file of 0.1 to
    // 1.8 s, at most one bar a pixel column drawn.
    const LinkedAudioWaveformData shortClip(std::vector<float>(waveform.peaks().begin(), waveform.peaks().end()), 1800);
    const auto allInView = timed(quick ? 10 : 200, [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LinkedAudioWaveformPainter::paint(painter, QSizeF(1000, 132), shortClip, 900);
    });
    metric(QStringLiteral("waveform_paint_4800_peaks_in_view_1000x132_ms"), percentile(allInView, 0.5), "ms");
    metric(QStringLiteral("waveform_paint_4800_peaks_in_view_1000x132_p95_ms"), percentile(allInView, 0.95), "ms");
    const LinkedAudioWaveformData halfSecond =
        LinkedAudioWaveformData::fromClip(ExportAudioClip(sineSamples(48000, 1, 24000), 48000, 1));
    const auto shortFile = timed(quick ? 10 : 200, [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LinkedAudioWaveformPainter::paint(painter, QSizeF(1000, 132), halfSecond, 250);
    });
    metric(QStringLiteral("waveform_paint_short_file_500ms_1000x132_ms"), percentile(shortFile, 0.5), "ms");
    const auto shortPlacement = LinkedAudioWaveformPainter::place(halfSecond, 250, 1000);
    check(shortPlacement && shortPlacement->end - shortPlacement->first == 4800, QStringLiteral("a short file: all peaks in view"));
    if (shortPlacement) {
        const auto bars = LinkedAudioWaveformPainter::bars(halfSecond, *shortPlacement, 132, 1.0);
        check(bars.size() <= 1002, QStringLiteral("a short file: %1 bars for 1000 columns").arg(bars.size()));
    }
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        LinkedAudioWaveformPainter::paint(painter, QSizeF(1000, 132), waveform, 120000);
    }
    // 1.8 s of 4 minutes across the strip: some 65 of the 4,800 peaks, 28 px apart.
    const auto placement = LinkedAudioWaveformPainter::place(waveform, 120000, 1000);
    check(placement && placement->end - placement->first < 70, QStringLiteral("only the peaks in view are drawn"));
    if (placement) {
        const int x = static_cast<int>(std::lround(placement->firstX + placement->slot * 2400));
        check(QColor(image.pixel(x, 66)).blue() > 0xC0, QStringLiteral("the peak next to the cursor is drawn"));
    }
}

void runFor(double ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// Frames of a window as its render loop reports them (on the render thread when it has one):
// when each frame's synchronisation began and when it was swapped, in ms of one clock.
class FrameLog {
public:
    explicit FrameLog(QQuickWindow& window) {
        clock_.start();
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [this] { mark(syncStart_); },
                         Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
            const std::lock_guard lock(mutex_);
            const double now = msSince(clock_);
            if (syncStart_ >= 0) frameMs_.push_back(now - syncStart_);
            swaps_.push_back(now);
        }, Qt::DirectConnection);
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        frameMs_.clear();
        swaps_.clear();
    }
    // From the start of a frame's synchronisation (where the strip is painted) to its swap.
    std::vector<double> frameMs() const {
        const std::lock_guard lock(mutex_);
        return frameMs_;
    }
    std::vector<double> intervalsMs() const {
        const std::lock_guard lock(mutex_);
        std::vector<double> intervals;
        for (std::size_t i = 1; i < swaps_.size(); ++i) intervals.push_back(swaps_[i] - swaps_[i - 1]);
        return intervals;
    }

private:
    void mark(double& at) {
        const std::lock_guard lock(mutex_);
        at = msSince(clock_);
    }
    mutable std::mutex mutex_;
    QElapsedTimer clock_;
    double syncStart_ = -1;
    std::vector<double> frameMs_;
    std::vector<double> swaps_;
};

void sendMouse(QQuickWindow& window, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, window.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// A 60 Hz drag with the pointer on the song editor's waveform strip in a window of its own, on the
// display the process runs on (Xvfb with its GL renderer, see main): a pointer move every 1/60 s,
// each moving the offset, the frame intervals and each frame's time from synchronisation to swap.
void benchDragOnDisplay(bool quick) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    bench::Screen screen(engine, R"(
        import QtQuick
        import Orvanta.SongEditor
        LinkedAudioWaveformEditor {
            id: editor
            changeAction: (offset) => editor.offsetMillis = offset
        })");
    check(screen.root != nullptr, QStringLiteral("the waveform editor is built"));
    if (!screen.root) return;
    QQuickWindow& window = *screen.window;
    std::printf("# renderer: %s on %s\n",
                window.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL ? "OpenGL" : "not OpenGL",
                qPrintable(QGuiApplication::platformName()));
    check(window.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL ||
              window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software,
          QStringLiteral("a real renderer"));
    const LinkedAudioWaveformData long4min = fourMinutes();
    const struct {
        QString name;
        LinkedAudioWaveformData waveform;
        int offset;
    } cases[] = {
        {QStringLiteral("4min"), long4min, 100000},
        // 1.8 s: all 4,800 peaks in view.
        {QStringLiteral("short_file"),
         LinkedAudioWaveformData(std::vector<float>(long4min.peaks().begin(), long4min.peaks().end()), 1800), 900},
    };
    const int width = quick ? 320 : 1000;
    window.resize(width, 132);
    screen.root->setSize(QSizeF(width, 132));
    FrameLog frames(window);
    for (const auto& c : cases) {
        screen.root->setProperty("waveform", QVariant::fromValue(c.waveform));
        screen.root->setProperty("offsetMillis", c.offset);
        runFor(300);
        const int steps = quick ? 30 : 300;
        const QPointF start(width / 2.0, 66);
        sendMouse(window, QEvent::MouseButtonPress, start);
        frames.clear();
        QElapsedTimer clock;
        clock.start();
        // Half a second right, half a second back, each across about a third of the strip.
        const double step = width / 90.0;
        double x = start.x();
        bool moved = false;
        for (int i = 0; i < steps; ++i) {
            while (clock.elapsed() < i * 1000.0 / 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            x += (i % 60 < 30 ? step : -step);
            sendMouse(window, QEvent::MouseMove, QPointF(x, 66));
            moved = moved || screen.root->property("offsetMillis").toInt() != c.offset;
        }
        runFor(50);
        sendMouse(window, QEvent::MouseButtonRelease, QPointF(x, 66));
        const auto frameMs = frames.frameMs();
        const auto intervals = frames.intervalsMs();
        metric(QStringLiteral("waveform_drag_60hz_%1_frames").arg(c.name), static_cast<double>(frameMs.size()), "count");
        metric(QStringLiteral("waveform_drag_60hz_%1_frame_p95_ms").arg(c.name), percentile(frameMs, 0.95), "ms");
        metric(QStringLiteral("waveform_drag_60hz_%1_frame_interval_p95_ms").arg(c.name), percentile(intervals, 0.95), "ms");
        check(moved, QStringLiteral("%1: the drag moved the offset").arg(c.name));
        check(!frameMs.empty(), QStringLiteral("%1: frames while dragging").arg(c.name));
    }
}

class PassThroughRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) override { co_return file; }
};

void benchEditorOpen(bool quick) {
    QTemporaryDir dir;
    const int seconds = quick ? 10 : 240;
    const QString mp3 = dir.filePath(QStringLiteral("backing.mp3"));
    writeSoundFile(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, sineSamples(44100, 2, 44100LL * seconds));

    testing::FakeItemTarget target(Song{.id = QStringLiteral("s"), .linkedAudio = LinkedAudioFile{.filePath = mp3}});
    testing::RecordingAudioEngine engine;
    testing::VirtualUiScheduler scheduler;
    PassThroughRepair repair;
    SoLoudLinkedAudioClipLoader loader;
    InlineLinkedAudioEditorModel editor({target, engine, repair, loader, scheduler, [] { return 80; }});
    const auto timing = bench::timeOnUiLoop(editor.loadWaveformNow());
    metric(QStringLiteral("waveform_editor_open_mp3_%1s_ms").arg(seconds), timing.totalMs, "ms");
    metric(QStringLiteral("waveform_editor_open_longest_ui_stall_ms"), timing.longestStallMs, "ms");
    check(editor.hasWaveform(), QStringLiteral("the MP3's waveform shows"));
    if (editor.hasWaveform()) {
        const int duration = editor.waveform().value<LinkedAudioWaveformData>().durationMillis();
        check(std::abs(duration - seconds * 1000) < 200, QStringLiteral("waveform duration %1 ms").arg(duration));
    }
}

#ifdef ORVANTA_BENCH_LOOP_DIALOG
// A loop dialog of 10 passes of 50 items each: the repeat count changed until the new pass list
// is in the dialog's rows.
void benchLoopDialog() {
    bench::LoopDialogBenchCase dialog(10, 50);
    QElapsedTimer timer;
    timer.start();
    const int rows = dialog.changeRepeatCount(8);
    metric(QStringLiteral("loop_dialog_repeat_count_change_10x50_ms"), msSince(timer), "ms");
    check(rows == 9, QStringLiteral("9 pass rows after the change, not %1").arg(rows));
    check(dialog.itemCount() == 450, QStringLiteral("the kept passes keep their items"));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    bool onDisplay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        if (std::strcmp(argv[i], orvanta::testing::onDisplayArgument) == 0) onDisplay = true;
    }
    if (onDisplay) {
        QGuiApplication application(argc, argv);
        benchDragOnDisplay(quick);
        return bench::exitCode();
    }
    printLoadAverage();
    QGuiApplication application(argc, argv);
    // This process's own figures come before it starts any child: from then on the thread
    // sanitizer no longer follows its threads' locks (see tests/support/child_process_skip.h).
    benchFromClip(quick);
    benchPaint(quick);
    benchEditorOpen(quick);
#ifdef ORVANTA_BENCH_LOOP_DIALOG
    benchLoopDialog();
#endif
    // The drag needs a real window: this program again, on a private Xvfb under the xcb platform.
    check(orvanta::testing::runAgainOnPrivateDisplay(argc, argv) == 0, QStringLiteral("the drag on a private display"));
    printLoadAverage();
    return bench::exitCode();
}
