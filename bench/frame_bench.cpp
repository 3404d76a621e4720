// orvanta_bench_frame [changes] [saves]: the frame on SDL's dummy driver with the registry's real
// audio entries and the database and preferences in a temporary folder. Measures the registry's
// creation to the end of the audio start-up; "shutdown" to its answer when idle and with queued song
// saves (50 by default); and a run of mixer changes at 100 Hz (200 by default): the longest stall of
// the UI loop, the time from the last change to the file holding it, and the preference-file writes
// per change. Prints "metric <name> <value> <unit>" lines and the load average; exits non-zero only
// when a result is wrong.

#include "bench_report.h"
#include "app/audio_init.h"
#include "app/orvanta_application.h"
#include "app/root_controller.h"
#include "app/shutdown_coordinator.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/library_entries.h"
#include "app/state/ui_scheduler_entry.h"
#include "core/async/async_guard.h"
#include "core/logging/logger.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

using namespace orvanta;

namespace {

using orvanta::bench::check;
using orvanta::bench::metric;
using orvanta::bench::msSince;

// The application's real audio entries and timers; the rest on a temporary folder.
std::unique_ptr<testing::TestAppRegistry> frameRegistry() {
    return std::make_unique<testing::TestAppRegistry>(AppVariant::desktop, [](RegistryOverrides& o) {
        testing::TestAppRegistry::useApplicationAudio(o);
        o.build(uiSchedulerProvider, uiSchedulerProvider.build());
    });
}

void startUp(testing::TestAppRegistry& app) {
    auto& root = app.registry().read(rootControllerProvider);
    testing::awaitTask(root.audioInit()->whenDone());
    check(root.audioInit()->status() == AudioInit::Status::Ready, "audio start-up ready");
}

double shutdownAnswer(testing::TestAppRegistry& app) {
    QElapsedTimer timer;
    timer.start();
    testing::awaitTask(app.registry().read(shutdownCoordinatorProvider).handle(QStringLiteral("shutdown")));
    return msSince(timer);
}

QCoro::Task<void> saveSong(std::shared_ptr<SongRepository> songs, int i) {
    Song song;
    song.id = QStringLiteral("bench-song-%1").arg(i);
    song.title = QStringLiteral("Song %1").arg(i);
    song.createdAt = QDateTime::currentDateTime();
    song.endBar = 32;
    co_await songs->saveSong(song);
}

// Counts the completed replacements of one file in its folder.
class FileWriteCounter {
public:
    FileWriteCounter(const QString& folder, QString name) : name_(std::move(name)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~FileWriteCounter() {
        notifier_.reset();
        close(fd_);
    }
    int count() {
        drain();
        return count_;
    }

private:
    void drain() {
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // A save replaces the file by renaming a finished temporary onto it (or writes it).
                if (event->len > 0 && QString::fromLocal8Bit(event->name) == name_) ++count_;
                p += sizeof(inotify_event) + event->len;
            }
        }
    }
    QString name_;
    int fd_ = -1;
    int count_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

int storedMetronomeVolume(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("mixer_metronome_volume")).toInt(-1);
}

void mixerRun(int changes) {
    auto app = frameRegistry();
    startUp(*app);
    auto& mixer = app->registry().read(audioMixerControllerProvider);
    testing::awaitTask(mixer.drainSaves());
    FileWriteCounter writes(app->folder(), JsonPreferencesStore::fileName());
    const int before = writes.count();

    // A 1 ms heartbeat shows how long the loop was kept from running.
    QElapsedTimer clock;
    clock.start();
    double lastBeat = 0, longestGap = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double now = msSince(clock);
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });
    heartbeat.start(1);

    int done = 0;
    int lastValue = -1;
    double lastChangeAt = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        ++done;
        lastValue = (done * 37) % 101;
        mixer.setMetronomeVolumePercent(lastValue);
        if (done == changes) {
            ticks.stop();
            lastChangeAt = msSince(clock);
        }
    });
    lastBeat = msSince(clock);
    ticks.start(10);
    testing::runLoopUntil([&] { return done == changes; }, std::chrono::seconds(60));
    const bool stored = testing::runLoopUntil([&] { return storedMetronomeVolume(app->preferencesFile()) == lastValue; },
                                              std::chrono::seconds(10));
    const double toDisk = msSince(clock) - lastChangeAt;
    heartbeat.stop();
    check(done == changes, "every change ran");
    check(stored, "the last change reached the file");
    metric("frame.mixer_longest_loop_stall", std::max(0.0, longestGap - 1.0), "ms");
    metric("frame.mixer_last_change_to_disk", toDisk, "ms");
    metric("frame.mixer_file_writes_per_change", static_cast<double>(writes.count() - before) / changes, "writes");
    // The last write's answer comes back through the loop; take it before the registry goes.
    testing::awaitTask(app->registry().read(preferencesStoreProvider).flush());
}

}  // namespace

int main(int argc, char** argv) {
    OrvantaApplication application(argc, argv);
    Logging::setRootLevel(LogLevel::Warning);  // the shut-down's INFO lines would drown the metrics
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int saves = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;

    {
        QElapsedTimer timer;
        timer.start();
        auto app = frameRegistry();
        startUp(*app);
        metric("frame.registry_to_startup_done", msSince(timer), "ms");
        metric("frame.shutdown_answer_idle", shutdownAnswer(*app), "ms");
    }
    {
        auto app = frameRegistry();
        startUp(*app);
        auto songs = app->registry().get(songRepositoryProvider);
        testing::awaitTask(songs->getAllSongs());  // the database is open before the saves are queued
        for (int i = 0; i < saves; ++i) spawnGuarded(saveSong(songs, i));
        metric("frame.shutdown_answer_with_queued_saves", shutdownAnswer(*app), "ms");
        std::printf("metric frame.queued_saves %d count\n", saves);
    }
    mixerRun(changes);

    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) metric("load_average_1min", load[0], "load");
    return bench::exitCode();
}
