/*
 * Times a setlist's start on the real audio engine with captured output: the time from play to the
 * first click, cold while a window preload runs beside it and warm once that preload has ended,
 * plus the longest UI-loop stall of each, the preload's time, the tracks the window should hold
 * and how many are missing, the output latency and the peak resident memory. storeSetlist writes a
 * WAV backing per song, saves each song, regenerates its beatmap and saves the setlist.
 * measureSetlistStart then starts audio, sets the live view context to the setlist, starts its own
 * preloader, plays and stops cold, waits for the preload, and plays and stops warm. It returns
 * whether the preload finished.
 */
#include "live_setlist_start.h"

#include "bench_report.h"

#include "app/audio_init.h"
#include "app/state/audio_entries.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "app/state/live_view_context_notifier.h"
#include "core/audio/wave_file_encoder.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "features/live/capture_rig/capture_audio.h"
#include "features/live/live_asset_preloader.h"
#include "features/live/live_screen_controller_provider.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "ui_loop_timing.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <stdexcept>

namespace orvanta::bench {

namespace {

using testing::awaitTask;

// Every song's length in bars.
constexpr int kBars = 200;
// Each backing's length: 240 s at 44,100 Hz mono is 10,584,000 samples a file.
constexpr int kBackingSeconds = 240;

// A quiet mono ramp, so the decoder has real samples to convert.
QString writeBacking(const QString& folder, int index) {
    // The ramp climbs from 0 to just under 0.01 and restarts every 441 samples, 100 times a
    // second.
    std::vector<float> samples(static_cast<std::size_t>(kBackingSeconds) * 44100);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.01f * static_cast<float>(i % 441) / 441.0f;
    const QString path = QDir(folder).filePath(QStringLiteral("backing_%1.wav").arg(index));
    QFile file(path);
    // A backing that cannot be written throws, which ends the whole measurement.
    if (!file.open(QIODevice::WriteOnly) || file.write(WaveFileEncoder::encode(1, samples)) < 0)
        throw std::runtime_error("cannot write a backing file");
    return path;
}

// Each song gets two transition steps, a high pulse cue and then one count-in bar. Its beatmap is
// regenerated only after the song is saved, so the regeneration finds it.
Setlist storeSetlist(Registry& registry, int count) {
    const QString support = awaitTask(registry.read(linkedAudioStoragePathProvider).getApplicationSupportPath());
    const QString folder = QDir(support).filePath(linkedAudioFolderName());
    QDir().mkpath(folder);
    SongRepository& songs = registry.read(songRepositoryProvider);
    Setlist setlist{.id = QStringLiteral("bench-set"), .title = QStringLiteral("Bench set"),
                    .createdAt = QDateTime::currentDateTime()};
    for (int i = 1; i <= count; ++i) {
        const QString path = writeBacking(folder, i);
        Song song{.id = QStringLiteral("song-%1").arg(i), .title = QStringLiteral("Song %1").arg(i),
                  .createdAt = QDateTime::currentDateTime(), .startBpm = 120, .beatsPerBar = 4, .beatUnit = 4,
                  .endBar = kBars,
                  .linkedAudio = LinkedAudioFile{.filePath = path, .displayName = QFileInfo(path).fileName()}};
        awaitTask(songs.saveSong(song));
        awaitTask(songs.regenerateBeatmap(song.id));
        const std::vector<SetlistTransitionStep> steps{
            {.id = song.id + QStringLiteral("-cue"), .type = SetlistTransitionStepType::audio,
             .audioCue = AudioCue{.type = AudioCueType::highPulse, .volumePercent = 80}},
            {.id = song.id + QStringLiteral("-count"), .type = SetlistTransitionStepType::countInBars, .value = 1}};
        setlist.items.push_back(SetlistItem{.id = song.id + QStringLiteral("-item"), .songId = song.id,
                                            .songTitle = song.title, .transitionSteps = steps});
    }
    awaitTask(registry.read(setlistRepositoryProvider).saveSetlist(setlist));
    return setlist;
}

// Play, then until the first tick. The tick's time is taken in a direct connection: QCoro's signal
// awaiter resumes through a queued call, and a second emission queued before the first resumption
// would reach the awaiter after its coroutine ended.
QCoro::Task<void> playUntilFirstClick(LiveScreenController& controller, double& firstClickMs) {
    QElapsedTimer clock;
    clock.start();
    // Taken before the toggle, so any click the start reports counts as the first.
    const auto before = controller.state().pulseSerial;
    bool seen = false;
    const QMetaObject::Connection connection =
        QObject::connect(&controller, &LiveScreenController::stateChanged, [&] {
            // Ignores emissions after the first click and those that leave the pulse serial
            // unchanged.
            if (seen || controller.state().pulseSerial == before) return;
            seen = true;
            firstClickMs = msSince(clock);
        });
    // The handler is connected before the toggle, so a click reported inside the start is caught.
    controller.togglePlayback();
    while (!seen) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // The handler refers to this coroutine's locals, so it must not outlive it.
    QObject::disconnect(connection);
}

// The first click is reported inside the start; a stop waits until the start has ended.
void awaitStarted(const LiveScreenController& controller) {
    while (controller.state().isStarting) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The tracks the window holds: songs within its count whose decoded backing fits its allowance.
int windowTracks(int songs) {
    // A track decoded as stereo float takes 240 × 44,100 × 2 × 4 = 84,672,000 bytes. The result is
    // the least of the songs, the preloader's song count and its byte allowance divided by that
    // size.
    const std::int64_t bytes = std::int64_t{kBackingSeconds} * 44100 * 2 * static_cast<std::int64_t>(sizeof(float));
    const auto byMemory = static_cast<int>(LiveAssetPreloader::windowBackingBytes / bytes);
    return std::min({songs, LiveAssetPreloader::windowSongCount, byMemory});
}

}  // namespace

bool measureSetlistStart(int songs) {
    testing::TestAppRegistry app(AppVariant::desktop, testing::useCaptureAudio);
    Registry& registry = app.registry();
    AudioInit& audioInit = registry.read(audioInitProvider);
    audioInit.start();
    awaitTask(audioInit.whenDone());
    // A failed audio start throws with the engine's error text and returns nothing.
    if (audioInit.failed()) throw std::runtime_error(audioInit.errorText().toStdString());
    const Setlist setlist = storeSetlist(registry, songs);
    LiveScreenController& controller = registry.read(liveScreenControllerProvider);
    const auto& mixer = *registry.read(testing::captureAudioProvider).mixer;
    // Sources already held are the baseline, so the resident count below covers only what this
    // setlist added.
    const std::size_t sourcesBefore = mixer.heldSourceCount();

    // The window's preload, timed apart from the controller's own (they share every load).
    LiveAssetPreloader preloader(registry.get(audioEngineProvider), registry.get(linkedAudioPathRepairServiceProvider),
                                 registry.get(songRepositoryProvider));
    QElapsedTimer preloadClock;
    preloadClock.start();
    registry.read(liveViewContextProvider).setState(SetlistViewContext{setlist});
    bool preloaded = false;
    double preloadMs = 0;
    auto preload = [&]() -> QCoro::Task<void> {
        co_await preloader.preloadSetlistWindow(setlist);
        preloadMs = msSince(preloadClock);
        preloaded = true;
    };
    // Started before the cold play, so the cold start runs with the preload still in flight.
    QCoro::Task<void> preloading = preload();

    double coldMs = 0;
    const UiLoopTiming cold = timeOnUiLoop(playUntilFirstClick(controller, coldMs));
    awaitStarted(controller);
    // The toggle comes only after the start has ended, so it stops playback.
    controller.togglePlayback();  // stop
    // The warm run comes after the preload has ended, so it finds the window's assets loaded.
    awaitTask(std::move(preloading));
    // Counted after the stop and the preload, as the mixer's sources minus the baseline.
    const auto resident = static_cast<int>(mixer.heldSourceCount() - sourcesBefore);
    double warmMs = 0;
    const UiLoopTiming warm = timeOnUiLoop(playUntilFirstClick(controller, warmMs));
    awaitStarted(controller);
    controller.togglePlayback();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    metric("live_setlist_songs", songs, "count");
    metric("live_setlist_play_to_first_click_cold", coldMs, "ms");
    metric("live_setlist_stall_cold", cold.longestStallMs, "ms");
    metric("live_setlist_play_to_first_click_warm", warmMs, "ms");
    metric("live_setlist_stall_warm", warm.longestStallMs, "ms");
    // Frames over 44.1 give ms at 44,100 Hz: 441 frames are 10 ms.
    metric("live_setlist_output_latency", static_cast<double>(mixer.latencyFrames()) / 44.1, "ms");
    metric("live_setlist_preload", preloadMs, "ms");
    metric("live_setlist_window_tracks", windowTracks(songs), "count");
    // Tracks the window should hold but the mixer does not, floored at zero.
    metric("live_setlist_window_tracks_evicted", std::max(0, windowTracks(songs) - resident), "count");
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB.
    metric("live_setlist_peak_rss", static_cast<double>(usage.ru_maxrss) / 1024.0, "MB");
    return preloaded;
}

}  // namespace orvanta::bench
