// A tempo slider drag on the practice metronome: setBpm calls at 60 a second through the real
// controller and preferences store (in a temporary folder), with the metronome page loaded offscreen.
// Prints per change the time of publish plus bindings (median, p99, max), the longest lateness of a
// 10 ms precise UI-loop timer, how long after the last change the file held the last state, how many
// times the file was written, and the same stall figure for 100 taps 5 ms apart. Fails only when the
// file does not end with the last state or the page does not load.
//
// Usage: orvanta_bench_metronome [--seconds N]   (default 10; fractions allowed)

#include "core/audio/i_audio_engine.h"
#include "core/preferences/json_preferences_store.h"
#include "core/preferences/preferences_metronome_settings_repository.h"
#include "core/repositories/preset_repository.h"
#include "core/timing/tap_tempo_detector.h"
#include "core/async/qt_ui_scheduler.h"
#include "features/metronome/metronome_preset_list_model.h"
#include "core/async/save_chain.h"
#include "features/metronome/metronome_screen_controller.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvanta;
using Clock = std::chrono::steady_clock;

// An engine that is never initialised: the page and controller only store and publish.
class SilentEngine final : public IAudioEngine {
public:
    // Each coroutine ends at its first step, so nothing the controller awaits here waits on a
    // later turn of the event loop.
    QCoro::Task<void> initialize() override { co_return; }
    bool isInitialized() const override { return false; }
    QCoro::Task<void> dispose() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> loadClickSoundSet(ClickSoundSet) override { co_return; }
    void selectClickSoundSet(ClickSoundSet) override {}
    void setMasterVolume(double) override {}
    void setClickChannelVolume(ClickSoundVariant, double) override {}
    void playClick(AccentLevel, std::optional<AudioClockTime>) override {}
    void playSubdivisionClick(std::optional<AudioClockTime>) override {}
    QCoro::Task<void> playCue(AudioCue, std::optional<AudioClockTime>) override { co_return; }
    QCoro::Task<void> speakCue(QString, std::optional<QString>) override { co_return; }
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override { co_return {}; }
    QCoro::Task<void> preloadLinkedAudio(QString) override { co_return; }
    QCoro::Task<void> playLinkedAudio(QString, std::chrono::microseconds, double, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString, std::chrono::microseconds, double) override {
        co_return {};
    }
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle) override { co_return; }
    void stopLinkedAudioPlayback(PreparedLinkedAudioHandle, std::optional<AudioClockTime>) override {}
    // The audio clock stays at zero.
    AudioClockTime audioClockNow() const override { return AudioClockTime{0}; }
};

// No stored presets; the list shows its empty state.
class EmptyPresets final : public PresetRepository {
public:
    QCoro::Task<std::vector<MetronomePreset>> getAllPresets() override { co_return {}; }
    Stream<std::vector<MetronomePreset>> watchAllPresets() override {
        // On each subscription the stream hands one empty list at once, if the listener takes
        // values, and returns an empty Subscription, so there is nothing to cancel.
        return Stream<std::vector<MetronomePreset>>([](StreamListener<std::vector<MetronomePreset>> l) {
            if (l.onValue) l.onValue({});
            return Subscription{};
        });
    }
    QCoro::Task<void> savePreset(MetronomePreset) override { co_return; }
    QCoro::Task<void> deletePreset(QString) override { co_return; }
};

// Counts completed writes of the preferences file (the store replaces it by a rename).
class FileWriteCounter {
public:
    // The watch is on the folder, not the file: a rename into the folder raises IN_MOVED_TO with
    // the new name, which marks one finished write; the notifier drains when the descriptor
    // becomes readable on the event loop.
    FileWriteCounter(const QString& folder, const QString& name) : name_(name.toStdString()) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO);
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~FileWriteCounter() { close(fd_); }
    // Draining first counts events still queued that the notifier has not yet handled.
    int count() {
        drain();
        return count_;
    }
    // The time is taken when the event is drained, not when the rename happened, so it can trail
    // the write by however long the event loop was busy.
    Clock::time_point lastWrite() {
        drain();
        return last_;
    }

private:
    // Reads until read gives 0 or -1, which on the non-blocking descriptor means the queue is
    // empty; each record is a header followed by len bytes of NUL-padded name, and records with
    // len 0 carry no name and are skipped.
    void drain() {
        // The alignment lets the buffer be read as inotify_event records.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const auto n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && name_ == event->name) {
                    ++count_;
                    last_ = Clock::now();
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
    }
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
    Clock::time_point last_{};
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The longest lateness of a 10 ms precise timer while it runs.
class StallProbe {
public:
    // Each timeout takes the gap since the previous one minus the 10 ms interval: a tick 37 ms
    // after the last counts 27 ms late; early ticks give negative values, which never beat the
    // starting 0.
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            const double late = std::chrono::duration<double, std::milli>(now - last_).count() - 10.0;
            worst_ = std::max(worst_, late);
            last_ = now;
        });
    }
    // Resetting the last tick here measures the first gap from start rather than from the previous
    // run.
    void start() {
        worst_ = 0;
        last_ = Clock::now();
        timer_.start();
    }
    double stop() {
        timer_.stop();
        return worst_;
    }

private:
    QTimer timer_;
    Clock::time_point last_;
    double worst_ = 0;
};

// A nested event loop, so timers, the write counter's notifier and pending coroutines keep running
// while the code waits.
void runFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Nearest rank on a sorted copy, index rounded from p × (n - 1): 600 values at p 0.99 give 593.51,
// so index 593; p 1.0 gives the largest and an empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// -1 when the load is not available, printed as -1.00.
double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    // A trailing --seconds with no value is ignored and the last pair wins; a value atof cannot
    // read gives 0, which the count below raises to one change.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    // A platform set by the caller is kept; otherwise the page renders offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);

    QTemporaryDir folder;
    auto store = std::make_shared<JsonPreferencesStore>(folder.path());
    PreferencesMetronomeSettingsRepository settings(store);
    SilentEngine engine;
    EmptyPresets presets;
    TapTempoDetector detector;
    QtUiScheduler ui;
    SystemTapTempoResetScheduler tapReset(ui);
    SaveChain saves;
    MetronomeScreenController controller(engine, settings, presets, detector, tapReset, saves);
    MetronomePresetListModel presetList(presets.watchAllPresets());

    QQmlEngine qml;
    qml.addImportPath(QStringLiteral(ORVANTA_QML_IMPORT_DIR));
    QQmlComponent component(&qml);
    component.setData(QByteArrayLiteral("import QtQuick\nimport Orvanta.Metronome\n"
                                        "Window { id: w; width: 900; height: 1400; visible: true\n"
                                        "  required property var controller\n"
                                        "  required property var presets\n"
                                        "  MetronomePage { anchors.fill: parent; controller: w.controller; presets: w.presets } }"),
                      QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("MetronomeBench.qml"))));
    if (component.isError()) {
        std::fprintf(stderr, "page did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    std::unique_ptr<QObject> window(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))},
         {QStringLiteral("presets"), QVariant::fromValue(static_cast<QObject*>(&presetList))}}));
    if (!window) {
        std::fprintf(stderr, "page did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The counter is made after this settling time, so writes from the page's load are not
    // counted.
    runFor(std::chrono::milliseconds(300));

    FileWriteCounter writes(folder.path(), JsonPreferencesStore::fileName());
    StallProbe stalls;
    std::vector<double> changeMs;
    // Ten seconds give 600 changes, one full 20 -> 320 -> 20 sweep.
    const int changes = std::max(1, static_cast<int>(seconds * 60));
    changeMs.reserve(static_cast<std::size_t>(changes));

    // The drag: 20 -> 320 and back, one step per 1/60 s.
    stalls.start();
    QEventLoop drag;
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    // 1000 / 60 is 16 ms in integer division, so 600 changes take about 9.6 s.
    step.setInterval(1000 / 60);
    int made = 0;
    int lastBpm = 0;
    QObject::connect(&step, &QTimer::timeout, [&] {
        // made 0 gives 20 BPM, made 300 gives 320, made 450 gives 170 and made 599 gives 21.
        const int phase = made % 600;
        lastBpm = 20 + (phase < 300 ? phase : 600 - phase);
        QElapsedTimer t;
        t.start();
        controller.setBpm(lastBpm);
        // Only the synchronous part of setBpm is timed; a save it sets off shows in the time to
        // disk below.
        changeMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (++made == changes) {
            step.stop();
            drag.quit();
        }
    });
    step.start();
    drag.exec();
    // Taken after the drag loop returns, so the time to disk starts from the last change.
    const auto lastChange = Clock::now();
    const double dragStall = stalls.stop();

    // Wait (up to 5 s) until the file holds the last state.
    const QString path = QDir(folder.path()).filePath(JsonPreferencesStore::fileName());
    // The match depends on the store writing a space after the colon.
    const auto holdsLast = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains(QByteArray("\"metronome_bpm\": ") + QByteArray::number(lastBpm));
    };
    QElapsedTimer waited;
    waited.start();
    while (!holdsLast() && waited.elapsed() < 5000) runFor(std::chrono::milliseconds(2));
    const bool ok = holdsLast();
    const double persistMs = std::chrono::duration<double, std::milli>(Clock::now() - lastChange).count();

    // 100 taps 5 ms apart.
    std::vector<double> tapMs;
    // 100 taps at 5 ms take about half a second.
    stalls.start();
    QEventLoop tapping;
    QTimer tapTimer;
    tapTimer.setTimerType(Qt::PreciseTimer);
    tapTimer.setInterval(5);
    QObject::connect(&tapTimer, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        controller.tapTempo();
        tapMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (tapMs.size() == 100) {
            tapTimer.stop();
            tapping.quit();
        }
    });
    tapTimer.start();
    tapping.exec();
    // The 50 ms after the last tap keeps the probe running through work the taps left queued.
    runFor(std::chrono::milliseconds(50));
    const double tapStall = stalls.stop();
    {
        QEventLoop loop;
        // The task starts at once and may finish before exec; a quit before exec is lost, so exec
        // runs only while saves are pending, and the wait keeps the process from leaving with
        // saves in flight.
        auto drained = [&]() -> QCoro::Task<void> {
            co_await saves.drain();
            loop.quit();
        };
        auto task = drained();
        if (!saves.isIdle()) loop.exec();
    }

    std::printf("metric load_average_1min %.2f load\n", loadAverage());
    std::printf("metric bpm_changes %d count\n", made);
    std::printf("metric bpm_change_median %.4f ms\n", percentile(changeMs, 0.5));
    std::printf("metric bpm_change_p99 %.4f ms\n", percentile(changeMs, 0.99));
    std::printf("metric bpm_change_max %.4f ms\n", percentile(changeMs, 1.0));
    std::printf("metric drag_longest_ui_stall %.2f ms\n", dragStall);
    std::printf("metric last_state_on_disk_after %.1f ms\n", persistMs);
    // Drains the notifier once more, so the count also takes in writes from the tap phase and the
    // final drain.
    std::printf("metric preference_file_writes %d count\n", writes.count());
    std::printf("metric tap_p99 %.4f ms\n", percentile(tapMs, 0.99));
    std::printf("metric taps_longest_ui_stall %.2f ms\n", tapStall);
    // Apart from the page failing to load, this is the only case that exits with 1; the figures
    // are printed either way.
    if (!ok) {
        std::fprintf(stderr, "the preferences file does not hold the last tempo %d\n", lastBpm);
        return 1;
    }
    return 0;
}
