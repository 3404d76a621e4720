// Speed of the song editor's waveform: fromClip over the desktop loader's 48,000 values and over a
// full 4-minute 44.1 kHz stereo clip, painting 4,800 peaks into a 1000×132 strip, a 60 Hz drag on
// a shown strip (frame render times), and opening the inline editor on a 4-minute MP3 until its
// waveform shows, with the longest UI-loop stall meanwhile; and, where the loop dialog's case is
// built, a repeat-count change in a loop dialog of 10 passes of 50 items. --quick: short clips and a short
// drag, for CI. Prints "metric <name> <value> <unit>" lines; exits non-zero only on wrong results.
#include "bench_report.h"
#include "load_average.h"
#include "ui_loop_timing.h"

#include "core/decoding/audio_fixtures.h"
#include "core/decoding/soloud_linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"
#include "features/song_editor/screen/linked_audio_waveform_item.h"
#include "features/song_editor/support/fake_item_target.h"
#include "support/app/recording_audio_engine.h"
#include "support/virtual_ui_scheduler.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <sndfile.h>

#ifdef ORVANTA_BENCH_LOOP_DIALOG
#include "loop_dialog_bench_case.h"
#endif

#include <chrono>
#include <cmath>
#include <cstring>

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

void benchDrag(bool quick) {
    QQuickWindow window;
    window.resize(1000, 132);
    auto* strip = new LinkedAudioWaveformItem(window.contentItem());
    strip->setSize(QSizeF(1000, 132));
    strip->setWaveform(QVariant::fromValue(fourMinutes()));
    strip->setOffsetMillis(100000);
    QObject::connect(strip, &LinkedAudioWaveformItem::offsetDragged, strip, &LinkedAudioWaveformItem::setOffsetMillis);
    std::vector<double> renderMs;
    QElapsedTimer frameClock;
    QObject::connect(&window, &QQuickWindow::beforeRendering, &window, [&] { frameClock.start(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::afterRendering, &window, [&] { renderMs.push_back(msSince(frameClock)); },
                     Qt::DirectConnection);
    window.show();
    runFor(300);
    renderMs.clear();
    const int frames = quick ? 30 : 300;
    strip->beginDrag();
    QElapsedTimer clock;
    clock.start();
    std::vector<double> updateMs;
    for (int i = 0; i < frames; ++i) {
        while (clock.elapsed() < i * 1000.0 / 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QElapsedTimer update;
        update.start();
        strip->dragBy(i % 120 < 60 ? 4.0 : -4.0);
        updateMs.push_back(msSince(update));
    }
    strip->endDrag();
    runFor(100);
    metric(QStringLiteral("waveform_drag_frames"), static_cast<double>(renderMs.size()), "count");
    metric(QStringLiteral("waveform_drag_frame_p95_ms"), percentile(renderMs, 0.95), "ms");
    metric(QStringLiteral("waveform_drag_update_p95_ms"), percentile(updateMs, 0.95), "ms");
    check(strip->offsetMillis() != 100000, QStringLiteral("the drag moved the offset"));
    check(!renderMs.empty(), QStringLiteral("the strip was drawn while dragging"));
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
    QGuiApplication application(argc, argv);
    bool quick = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    printLoadAverage();
    benchFromClip(quick);
    benchPaint(quick);
    benchDrag(quick);
    benchEditorOpen(quick);
#ifdef ORVANTA_BENCH_LOOP_DIALOG
    benchLoopDialog();
#endif
    return bench::exitCode();
}
