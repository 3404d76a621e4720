#include "app/app_startup.h"
#include "app/registry/registry.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/library_entries.h"
#include "core/async/async_guard.h"
#include "core/db/database_options.h"

#include <QDateTime>
#include <QTimer>

#include <cstdio>

// Runs the real start-up with a window-less root, then changes the metronome volume 200 times at
// 100 Hz, saving a song right before the last change, and says so on standard output:
//   probe: preferences <file>
//   probe: database <file>
//   probe: done <last volume>
// The test then sends SIGTERM.
namespace {

constexpr int changes = 200;

int volumeOfChange(int i) { return (i * 37) % 101; }

QCoro::Task<void> saveSong(orvanta::Registry* registry) {
    orvanta::Song song;
    song.id = QStringLiteral("probe-song");
    song.title = QStringLiteral("Saved before the signal");
    song.createdAt = QDateTime::currentDateTime();
    song.endBar = 8;
    co_await registry->read(orvanta::songRepositoryProvider).saveSong(song);
}

void say(const QString& line) {
    std::fprintf(stdout, "probe: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    orvanta::StartupOptions options;
    options.rootUrl = QUrl::fromLocalFile(QStringLiteral(ORVANTA_PROBE_ROOT));
    options.onRootLoaded = [](orvanta::Registry& registry) {
        say(QStringLiteral("preferences ") + registry.read(orvanta::preferencesStoreProvider).filePath());
        say(QStringLiteral("database ") + orvanta::DatabaseOptions::applicationDefault().filePath);
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(10);
        auto count = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, count, &registry] {
            const int i = ++*count;
            if (i == changes) orvanta::spawnGuarded(saveSong(&registry));
            registry.read(orvanta::audioMixerControllerProvider).setMetronomeVolumePercent(volumeOfChange(i));
            if (i == changes) {
                timer->stop();
                say(QStringLiteral("done %1").arg(volumeOfChange(i)));
            }
        });
        timer->start();
    };
    return orvanta::runOrvanta(argc, argv, options);
}
