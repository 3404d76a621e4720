// orvanta_bench_live_ui [--seconds N]: the desktop live screen at 1280 x 800 playing the practice
// metronome at 320 BPM in 32/32 with eight pulses a beat (a pulse every 2.93 ms, 32 dots) for N
// seconds (30 by default), on the application's controller, click engine, transport, engine and
// mixer, the mixer's output a capture. Once in a window on a private Xvfb with its GL renderer and
// the threaded render loop (this program again), once offscreen. Per run: frame intervals, the
// share of time the GUI thread is busy, how late the pulses' callbacks run on the UI loop, and the
// captured clicks against their grid (off by how many frames, missing, left silent as too late).

#include "app/app_qml.h"
#include "app/audio_init.h"
#include "app/qml_entries.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/file_entries.h"
#include "app/state/live_view_context_notifier.h"
#include "bench_report.h"
#include "capture_audio.h"
#include "core/audio/fakes/burst_click_kit_client.h"
#include "core/audio/fakes/click_onsets.h"
#include "core/click/metronome_click_engine_config.h"
#include "core/click/precision_metronome_scheduler.h"
#include "features/live/audio_engine_live_metronome_transport.h"
#include "features/live/live_screen_controller.h"
#include "features/live/live_screen_controller_provider.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"
#include "load_average.h"
#include "quick_screen.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "support/temp_dir.h"
#include "app_process.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

using namespace orvanta;
using namespace orvanta::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBpm = 320;
constexpr int kBeatsPerBar = 32;
constexpr int kBeatUnit = 32;
constexpr Subdivision kSubdivision = Subdivision::eight;
constexpr double kSampleRate = 44100.0;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The click engine's scheduler with a note of how late each callback runs on the UI loop after
// the time it was asked for.
class LatenessScheduler final : public MetronomeScheduler {
public:
    explicit LatenessScheduler(std::shared_ptr<MetronomeScheduler> inner) : inner_(std::move(inner)) {
        lateMs_.reserve(1 << 20);
    }
    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override {
        const Clock::time_point due = Clock::now() + delay;
        return inner_->schedule(
            [this, due, callback = std::move(callback)] {
                if (recording_) lateMs_.push_back(msBetween(due, Clock::now()));
                callback();
            },
            delay);
    }
    void record(bool on) {
        recording_ = on;
        if (on) lateMs_.clear();
    }
    const std::vector<double>& lateMs() const { return lateMs_; }

private:
    std::shared_ptr<MetronomeScheduler> inner_;
    std::vector<double> lateMs_;
    bool recording_ = false;
};

// The times of the window's swapped frames; on the threaded render loop they come from the render thread.
class FrameTimes {
public:
    FrameTimes() { times_.reserve(1 << 16); }
    // Before the window shows: connected later, the render thread's first emissions race the connection.
    void connect(QQuickWindow& window) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                std::lock_guard lock(mutex_);
                if (recording_) times_.push_back(Clock::now());
            },
            Qt::DirectConnection);
    }
    void record(bool on) {
        std::lock_guard lock(mutex_);
        recording_ = on;
        if (on) times_.clear();
    }
    std::vector<double> intervalsMs() {
        std::lock_guard lock(mutex_);
        std::vector<double> intervals;
        for (std::size_t i = 1; i < times_.size(); ++i) intervals.push_back(msBetween(times_[i - 1], times_[i]));
        return intervals;
    }

private:
    std::mutex mutex_;
    std::vector<Clock::time_point> times_;
    bool recording_ = false;
};

// The share of the wall time the GUI thread spent on the processor: its own CPU time (made on
// that thread, start() and percent() called there).
class BusyShare {
public:
    void start() {
        wallStart_ = Clock::now();
        cpuStart_ = threadCpu();
    }
    double percent() const {
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart_).count();
        return wall > 0 ? 100.0 * (threadCpu() - cpuStart_) / wall : 0;
    }

private:
    static double threadCpu() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    Clock::time_point wallStart_ = Clock::now();
    double cpuStart_ = 0;
};

// The burst kit's sound of click k of the bar's 256 pulses: H on the downbeat, N on every other
// beat, S on the pulses between.
char expectedKind(std::size_t k) {
    const std::size_t pulse = k % 8;
    const std::size_t beat = (k / 8) % kBeatsPerBar;
    if (pulse != 0) return 'S';
    return beat == 0 ? 'H' : 'N';
}

// As the start-up does: one locale, the plain controls style under the kit's controls.
void prepareApplication() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    exposeAppEntriesToQml();
}

void benchScreen(const QString& label, double seconds) {
    auto lateness = std::make_shared<LatenessScheduler>(std::make_shared<PrecisionMetronomeScheduler>());
    testing::TestAppRegistry app(AppVariant::desktop, [lateness](RegistryOverrides& overrides) {
        testing::useCaptureAudio(overrides);
        overrides.build(liveMetronomeTransportProvider, [lateness](Registry& registry) -> std::shared_ptr<LiveMetronomeTransport> {
            return std::make_shared<AudioEngineLiveMetronomeTransport>(registry.get(audioEngineProvider), lateness);
        });
    });
    Registry& registry = app.registry();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registry.read(qmlEngineSlotProvider).engine = &engine;
    App::attach(engine, registry);

    AudioInit& audioInit = registry.read(audioInitProvider);
    audioInit.start();
    testing::awaitTask(audioInit.whenDone());
    check(!audioInit.failed(), label + QStringLiteral(": the audio start-up: ") + audioInit.errorText());
    if (audioInit.failed()) return;
    AudioMixerController& mixer = registry.read(audioMixerControllerProvider);
    mixer.setMetronomeVolumePercent(100);
    MetronomeScreenController& metronome = registry.read(metronomeScreenControllerProvider);
    metronome.setMasterVolumePercent(100);
    metronome.setBpm(kBpm);
    metronome.setBeatsPerBar(kBeatsPerBar);
    metronome.setBeatUnit(kBeatUnit);
    metronome.setSubdivision(kSubdivision);
    registry.read(liveViewContextProvider).setState(MetronomeViewContext{});

    FrameTimes frames;
    Screen screen(engine, "import QtQuick\nimport Orvanta.Live\nLiveScreen {}\n",
                  [&frames](QQuickWindow& window) { frames.connect(window); });
    check(screen.root != nullptr, label + QStringLiteral(": the live screen is built"));
    if (!screen.root) return;
    QQuickWindow& window = *screen.window;
    window.resize(1280, 800);
    screen.root->setSize(QSizeF(1280, 800));
    const auto api = window.rendererInterface()->graphicsApi();
    std::printf("# %s: renderer %s on %s\n", qPrintable(label),
                api == QSGRendererInterface::OpenGL ? "OpenGL" : (api == QSGRendererInterface::Software ? "software" : "other"),
                qPrintable(QGuiApplication::platformName()));
    QElapsedTimer shown;
    shown.start();
    check(screen.untilFramePainted(shown, [] { return true; }) >= 0, label + QStringLiteral(": a first frame"));

    LiveScreenController& live = registry.read(liveScreenControllerProvider);
    QQuickItem* dots = screen.find(QStringLiteral("liveBeatIndicator"));
    check(dots && dots->property("dotCount").toInt() == kBeatsPerBar, label + QStringLiteral(": 32 dots"));

    const auto recording = registry.read(testing::captureAudioProvider).recording;
    const std::size_t mark = recording->frames.load();
    auto* transport = dynamic_cast<AudioEngineLiveMetronomeTransport*>(&registry.read(liveMetronomeTransportProvider));
    const std::uint64_t skippedBefore = transport ? transport->skippedClickCount() : 0;
    BusyShare busy;

    live.togglePlayback();
    check(testing::runLoopUntil([&] { return live.state().isPlaying; }, std::chrono::seconds(10)),
          label + QStringLiteral(": the metronome plays"));
    frames.record(true);
    lateness->record(true);
    busy.start();
    testing::runLoopFor(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    const double busyPercent = busy.percent();
    frames.record(false);
    lateness->record(false);
    live.togglePlayback();
    // The last clicks through the output's margin and latency.
    testing::runLoopFor(std::chrono::milliseconds(400));
    const std::uint64_t skipped = transport ? transport->skippedClickCount() - skippedBefore : 0;

    const auto intervals = frames.intervalsMs();
    const auto prefix = QStringLiteral("live_ui_%1_").arg(label);
    metric(prefix + QStringLiteral("frames"), static_cast<double>(intervals.size() + 1), "count");
    metric(prefix + QStringLiteral("frame_interval_p95_ms"), percentile(intervals, 0.95), "ms");
    metric(prefix + QStringLiteral("frame_interval_p99_ms"), percentile(intervals, 0.99), "ms");
    metric(prefix + QStringLiteral("frame_interval_max_ms"), percentile(intervals, 1.0), "ms");
    std::size_t over50 = 0;
    for (double interval : intervals) over50 += interval > 50 ? 1 : 0;
    metric(prefix + QStringLiteral("frame_intervals_over_50ms"), static_cast<double>(over50), "count");
    metric(prefix + QStringLiteral("gui_thread_busy_percent"), busyPercent, "%");
    metric(prefix + QStringLiteral("pulse_lateness_p99_ms"), percentile(lateness->lateMs(), 0.99), "ms");
    metric(prefix + QStringLiteral("pulse_lateness_max_ms"), percentile(lateness->lateMs(), 1.0), "ms");
    check(intervals.size() > static_cast<std::size_t>(seconds), label + QStringLiteral(": frames while playing"));

    // The clicks against the grid of the first: pulse k on frame f0 + k × interval.
    const auto onsets = testing::findOnsets(recording->kept().subspan(2 * mark), 0);
    MetronomeClickEngineConfig config{.bpm = kBpm, .beatsPerBar = kBeatsPerBar, .beatUnit = kBeatUnit, .subdivision = kSubdivision};
    const double pulseFrames = static_cast<double>(pulseInterval(config).count()) * kSampleRate / 1e6;
    std::vector<double> offsets;
    std::size_t wrongKind = 0;
    std::size_t lastIndex = 0;
    for (const auto& onset : onsets) {
        const double since = static_cast<double>(onset.frame) - static_cast<double>(onsets.front().frame);
        const auto k = static_cast<std::size_t>(std::llround(since / pulseFrames));
        offsets.push_back(std::fabs(since - static_cast<double>(k) * pulseFrames));
        // The Stop silences what sounds at once, so the last click may be cut short: its length
        // names no kind.
        const bool last = &onset == &onsets.back();
        wrongKind += last || testing::BurstClickKit::kindOf(onset.length) == expectedKind(k) ? 0 : 1;
        lastIndex = k;
    }
    const double missing = onsets.empty() ? 0 : static_cast<double>(lastIndex + 1) - static_cast<double>(onsets.size());
    metric(prefix + QStringLiteral("clicks"), static_cast<double>(onsets.size()), "count");
    metric(prefix + QStringLiteral("click_offset_p99_frames"), percentile(offsets, 0.99), "frames");
    metric(prefix + QStringLiteral("click_offset_max_frames"), percentile(offsets, 1.0), "frames");
    metric(prefix + QStringLiteral("clicks_missing"), missing, "count");
    metric(prefix + QStringLiteral("clicks_of_the_wrong_kind"), static_cast<double>(wrongKind), "count");
    metric(prefix + QStringLiteral("clicks_skipped_as_late"), static_cast<double>(skipped), "count");
    check(onsets.size() > static_cast<std::size_t>(seconds * 100), label + QStringLiteral(": clicks were captured"));
    check(!onsets.empty() && expectedKind(0) == testing::BurstClickKit::kindOf(onsets.front().length),
          label + QStringLiteral(": the first click is the downbeat"));
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    bool onDisplay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        if (std::strcmp(argv[i], testing::onDisplayArgument) == 0) onDisplay = true;
    }
    if (onDisplay) {
        QGuiApplication application(argc, argv);
        prepareApplication();
        benchScreen(QStringLiteral("xvfb_gl"), seconds);
        return exitCode();
    }
    printLoadAverage();
    QGuiApplication application(argc, argv);
    prepareApplication();
    // This process's own run comes before it starts any child: from then on the thread sanitizer
    // no longer follows its threads' locks (see tests/support/child_process_skip.h).
    benchScreen(QStringLiteral("offscreen"), seconds);
    // The GL run needs a real window: this program again, on a private Xvfb, threaded render loop.
    qputenv("QSG_RENDER_LOOP", "threaded");
    check(testing::runAgainOnPrivateDisplay(argc, argv) == 0, QStringLiteral("the run on a private display"));
    printLoadAverage();
    return exitCode();
}
