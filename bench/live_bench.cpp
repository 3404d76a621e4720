// What one pulse costs the UI loop during live playback: the click engine, the click output and the
// live controller's tick, over a 10,000-bar song at 320 BPM in 32nd notes with eight pulses a beat
// (2,930 us a pulse), events at the first and last bar and cues every 100 bars. Prints the median,
// 99th percentile and largest cost of a pulse, the cost at bar changes, the heap allocations of
// pulses without a bar change (there should be none), and the bar-change cost over a 1,000-bar song
// for the ratio (the event lookup must not grow with the song). Then a setlist's start from a
// temporary database on the real engine (live_setlist_start.h).
//
//   orvanta_bench_live [--bars N] [--songs S]   (N: the long song's bars, default 10000; S: the
//                                               setlist's songs, default 20, 0 leaves it out)
//
// Exits non-zero when the pulses reported are not the song's or the setlist never got ready.

#include "allocation_counter.h"
#include "live_setlist_start.h"
#include "core/click/metronome_scheduler.h"
#include "features/live/audio_engine_live_metronome_transport.h"
#include "features/live/live_playback_plan_loader.h"
#include "features/live/live_screen_controller.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>


namespace orvanta {
namespace {

using Clock = std::chrono::steady_clock;

// Runs nothing by itself; the benchmark fires each pulse and times it.
class SteppedScheduler final : public MetronomeScheduler {
public:
    // The benchmark calls a task's callback itself; cancel only sets the flag, which playThrough's
    // loop checks to stop.
    struct Task final : MetronomeScheduledTask {
        std::function<void()> callback;
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };
    // Two tasks take turns, so that scheduling allocates nothing and only the pulse itself is counted.
    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override {
        // Schedule is called from inside the callback that is running. With a single task,
        // assigning the new callback would destroy the function object still executing; the turns
        // write to the other task.
        next = pool_[turn_];
        turn_ ^= 1;
        // A reused task may have been cancelled on an earlier turn.
        next->cancelled = false;
        next->callback = std::move(callback);
        // playThrough advances the silent engine's clock by this before firing the task.
        nextDelay = delay;
        return next;
    }
    // The one pulse pending; playThrough takes it with std::exchange, so null means nothing was
    // scheduled after the last pulse.
    std::shared_ptr<Task> next;
    std::shared_ptr<Task> pool_[2] = {std::make_shared<Task>(), std::make_shared<Task>()};
    int turn_ = 0;
    std::chrono::microseconds nextDelay{0};
};

// An engine that plays nothing: it counts clicks and cues, and its clock moves only when the
// benchmark moves it, so the transport sees time pass by exactly the delays it asked for.
class SilentEngine final : public IAudioEngine {
public:
    QCoro::Task<void> initialize() override {
        initialized = true;
        co_return;
    }
    bool isInitialized() const override { return initialized; }
    QCoro::Task<void> dispose() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> loadClickSoundSet(ClickSoundSet) override { co_return; }
    void selectClickSoundSet(ClickSoundSet) override {}
    void setMasterVolume(double) override {}
    void setClickChannelVolume(ClickSoundVariant, double) override {}
    // One count for each click, accented or subdivision; main expects 32 of them per bar, as many
    // as pulses.
    void playClick(AccentLevel, std::optional<AudioClockTime>) override { ++clicks; }
    void playSubdivisionClick(std::optional<AudioClockTime>) override { ++clicks; }
    QCoro::Task<void> playCue(AudioCue, std::optional<AudioClockTime>) override {
        ++cues;
        co_return;
    }
    QCoro::Task<void> speakCue(QString, std::optional<QString>) override { co_return; }
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override { co_return {}; }
    QCoro::Task<void> preloadLinkedAudio(QString) override { co_return; }
    QCoro::Task<void> playLinkedAudio(QString, std::chrono::microseconds, double, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString, std::chrono::microseconds,
                                                                      double) override {
        co_return {};
    }
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle) override { co_return; }
    void stopLinkedAudioPlayback(PreparedLinkedAudioHandle, std::optional<AudioClockTime>) override {}
    // Set by playThrough before each pulse, so a pulse sees its own due time.
    AudioClockTime audioClockNow() const override { return clock; }

    bool initialized = false;
    AudioClockTime clock{0};
    long long clicks = 0;
    long long cues = 0;
};

// One song in memory, its beatmap made directly: every bar 4/32 at 320 BPM with eight pulses a beat.
class OneSongRepository final : public SongRepository {
public:
    // Each load hands back a copy of the one song or beatmap, whatever id is asked for.
    OneSongRepository(Song song, SongBeatmap beatmap) : song_(std::move(song)), beatmap_(std::move(beatmap)) {}
    QCoro::Task<Song> loadSong(QString) override {
        Song song = song_;
        co_return song;
    }
    QCoro::Task<SongBeatmap> loadSongBeatmap(QString) override {
        SongBeatmap beatmap = beatmap_;
        co_return beatmap;
    }
    QCoro::Task<std::optional<Song>> getSongById(QString) override {
        std::optional<Song> song = song_;
        co_return song;
    }
    // Listing and watching give nothing, and every write does nothing, so the song never changes
    // during playback.
    QCoro::Task<std::vector<Song>> getAllSongs() override { co_return {}; }
    Stream<std::vector<Song>> watchAllSongs() override { return {}; }
    Stream<std::optional<Song>> watchSongById(QString) override { return {}; }
    QCoro::Task<void> saveSong(Song) override { co_return; }
    QCoro::Task<void> updateSong(Song) override { co_return; }
    QCoro::Task<void> renameSong(QString, QString) override { co_return; }
    QCoro::Task<void> deleteSong(QString) override { co_return; }
    QCoro::Task<void> regenerateBeatmap(QString) override { co_return; }

private:
    Song song_;
    SongBeatmap beatmap_;
};

class SameFile final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) override { co_return file; }
};

// Never runs what it is given and always reports time zero, so no UI timer of the controller fires
// during the run.
class IdleUiScheduler final : public UiScheduler {
public:
    std::chrono::milliseconds now() const override { return {}; }
    std::shared_ptr<UiTimer> schedule(std::chrono::milliseconds, std::function<void()>) override { return nullptr; }
};

// For 10,000 bars: markers at bars 1 and 10,000 and cue triggers at bars 100, 200, up to 10,000,
// 100 in all. With 2 bars both carry a marker and neither a cue.
SongBeatmap longBeatmap(int bars) {
    std::vector<SongBeatmapEntry> entries;
    entries.reserve(static_cast<std::size_t>(bars));
    for (int bar = 1; bar <= bars; ++bar) {
        SongBeatmapEntry entry;
        entry.playbackBarIndex = bar;
        entry.barLabel = QString::number(bar);
        entry.notationBarIndex = bar;
        entry.bpm = 320;
        entry.beatsPerBar = 4;
        // 4 beats of unit 32 with eight subdivisions make 32 pulses a bar.
        entry.beatUnit = 32;
        entry.subdivision = Subdivision::eight;
        entry.accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal};
        if (bar == 1 || bar == bars)
            entry.events = {{.id = "m", .kind = SongBeatmapEventKind::songMarker, .label = "Marker"}};
        if (bar % 100 == 0)
            entry.audioCueTriggers = {{.sourceEventId = "c", .audioCue = {.type = AudioCueType::midPulse}}};
        entries.push_back(std::move(entry));
    }
    return SongBeatmap(std::move(entries));
}

struct Costs {
    std::vector<double> pulse;      // us, every pulse
    std::vector<double> barChange;  // us, the first pulse of each bar
    // Allocations of pulses that start no bar while the transport still runs.
    long long steadyAllocations = 0;
    // Read as the index of the next pulse, so indices 32, 64 and on mark a bar's first pulse; main
    // expects it to reach 32 per bar.
    long long pulses = 0;
    long long clicks = 0;
};

// Builds a live controller over the silent engine and the stepped scheduler, starts playback, then
// fires each scheduled pulse in turn, timing the callback by the wall clock and counting its heap
// allocations. It ends when the transport stops, nothing is pending or the pending task was
// cancelled.
Costs playThrough(int bars) {
    auto engine = std::make_shared<SilentEngine>();
    auto scheduler = std::make_shared<SteppedScheduler>();
    auto transport = std::make_shared<AudioEngineLiveMetronomeTransport>(engine, scheduler);
    Song song{.id = "long", .title = "Long", .startBpm = 320, .beatsPerBar = 4, .beatUnit = 32, .endBar = bars};
    auto songs = std::make_shared<OneSongRepository>(song, longBeatmap(bars));
    LiveScreenController controller(
        {.audioEngine = engine,
         .transport = transport,
         .planLoader = std::make_shared<LivePlaybackPlanLoader>(songs),
         .songs = songs,
         .setlists = nullptr,
         .scheduler = std::make_shared<IdleUiScheduler>(),
         .pathRepair = std::make_shared<SameFile>(),
         .foreground = nullptr,
         .volumeFactors = [] { return LiveVolumeFactors{}; },
         .practiceSettings = [] { return MetronomeScreenState::initial(); },
         .effectiveIntervalSettings = [] { return std::optional<IntervalSettings>(); }},
        SongViewContext{song});
    controller.togglePlayback();
    // Runs pending events once, so that work queued by the start has run before the loop reads the
    // first scheduled pulse.
    QCoreApplication::processEvents();

    Costs costs;
    costs.pulses = 1;
    // 4 beats × 8 pulses.
    const int pulsesPerBar = 4 * 8;
    while (transport->isRunning() && scheduler->next && !scheduler->next->cancelled) {
        // Clearing next means the loop ends if the callback schedules nothing; the local shared
        // pointer keeps the task alive while its callback runs.
        const auto task = std::exchange(scheduler->next, nullptr);
        engine->clock += scheduler->nextDelay;
        // At pulses = 32 this is bar 2's first pulse, timed as a bar change; at 33 it is not.
        const bool barStart = costs.pulses % pulsesPerBar == 0;
        const long long allocationsBefore = bench::allocationCount();
        const auto start = Clock::now();
        task->callback();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const long long allocations = bench::allocationCount() - allocationsBefore;
        ++costs.pulses;
        costs.pulse.push_back(us);
        if (barStart) {
            costs.barChange.push_back(us);
        } else if (transport->isRunning()) {
            costs.steadyAllocations += allocations;
        }
    }
    // Delivers what the last pulses queued before the clicks are read.
    QCoreApplication::processEvents();
    costs.clicks = engine->clicks;
    return costs;
}

// The index is truncated, not rounded: 100 values at q = 0.99 give index 98, and q = 1 gives the
// largest. Empty input gives 0.
double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// The first field of /proc/loadavg, the 1-minute average; 0 if the file cannot be read.
double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    // Counting is on only for the two playthroughs; it is turned off again before the setlist
    // measurement.
    bench::countAllocations(true);
    QCoreApplication app(argc, argv);
    int bars = 10'000;
    int songs = 20;
    for (int i = 1; i + 1 < argc; ++i) {
        // At least 2 bars, so "--bars 1" plays 2.
        if (std::strcmp(argv[i], "--bars") == 0) bars = std::max(2, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--songs") == 0) songs = std::max(0, std::atoi(argv[i + 1]));
    }

    std::printf("metric load_average %.2f load\n", loadAverage());
    const Costs longSong = playThrough(bars);
    // A tenth of the long song: 10,000 gives 1,000, and 5 gives max(2, 0) = 2.
    const Costs shortSong = playThrough(std::max(2, bars / 10));
    // 32 pulses a bar, one click each.
    const long long expectedPulses = static_cast<long long>(bars) * 32;
    std::printf("metric live_tick_median %.3f us\n", quantile(longSong.pulse, 0.5));
    std::printf("metric live_tick_p99 %.3f us\n", quantile(longSong.pulse, 0.99));
    std::printf("metric live_tick_max %.3f us\n", quantile(longSong.pulse, 1.0));
    std::printf("metric live_bar_change_max %.3f us\n", quantile(longSong.barChange, 1.0));
    std::printf("metric live_bar_change_median %.3f us\n", quantile(longSong.barChange, 0.5));
    std::printf("metric live_steady_pulse_allocations %lld count\n", longSong.steadyAllocations);
    // A ratio of bar-change medians near 1 means the event lookup at a bar change does not grow
    // with the song's length.
    const double shortMedian = quantile(shortSong.barChange, 0.5);
    std::printf("metric live_bar_change_ratio_%d_over_%d %.3f ratio\n", bars, std::max(2, bars / 10),
                shortMedian > 0 ? quantile(longSong.barChange, 0.5) / shortMedian : 0.0);
    std::printf("metric live_pulses %lld count\n", longSong.pulses);
    std::printf("metric load_average_after %.2f load\n", loadAverage());
    // A wrong count fails the run before the setlist part.
    if (longSong.pulses != expectedPulses || longSong.clicks != expectedPulses) {
        std::fprintf(stderr, "expected %lld pulses and clicks, got %lld pulses and %lld clicks\n", expectedPulses,
                     longSong.pulses, longSong.clicks);
        return 1;
    }
    bench::countAllocations(false);
    // With 0 songs the setlist start is not measured.
    if (songs > 0) {
        const bool started = bench::measureSetlistStart(songs);
        std::printf("metric load_average_after_setlist %.2f load\n", loadAverage());
        if (!started) {
            std::fprintf(stderr, "the setlist's window preload never ended\n");
            return 1;
        }
    }
    return 0;
}
