// Where do clicks land in the output samples, end to end?
//
// The live transport runs its click engine (precision scheduler, run clock on the output clock) on the
// audio engine over the mixer, whose capture backend pulls 512-frame blocks at absolute deadlines and
// keeps them, so a frame index is a time. The click kit is rectangular bursts (amplitude 0.4; 96, 64, 48
// and 32 frames for high, normal, low and subdivision), so every click's first frame and kind can be
// read back. The grid is the click timing benchmark's: pulse k is due at the sum of the rounded
// intervals of pulses 0..k-1, in frames from the first click. Per scenario: p99 and max of |error| in
// samples, the late commands, and as a baseline what starting each click at the next buffer would give.
//
// Also: the drift between a click and a long source voice started on the same click's time, with the
// capture clock 200 ppm fast; the UI-thread cost and heap allocations of playClick; the mixer's CPU per
// second of audio with 8 click voices, a stereo source and the limiter; the worst callback; initialize.
// It fails only when a click is missing, extra or of the wrong kind without a late command to explain
// it (a late click starts at its buffer's first frame and may run into its neighbour), or a measurement
// found nothing.
//
// Usage: orvanta_bench_audio [--seconds N]   (N shortens every scenario; fractions allowed)

#include "allocation_counter.h"
#include "click_scenarios.h"
#include "core/audio/audio_playback_session.h"
#include "support/await_task.h"
#include "audio_speech_devices_bench.h"
#include "core/audio/fakes/burst_click_kit_client.h"
#include "core/audio/fakes/click_onsets.h"
#include "core/audio/fakes/fake_engine_companions.h"
#include "core/audio/mixer/capture_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/soloud_audio_engine.h"
#include "features/live/audio_engine_live_metronome_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

using namespace orvanta;
using orvanta::testing::awaitTask;
using orvanta::testing::BurstClickKit;
using orvanta::testing::BurstClickKitClient;
using orvanta::testing::findOnsets;
using Config = MetronomeClickEngineConfig;
using Clock = std::chrono::steady_clock;

constexpr int kBufferFrames = 512;
constexpr double kFramesPerMicro = 44100.0 / 1e6;

// A session that needs nothing (the desktop's is the same, but this keeps the benchmark self-contained).
class QuietSession final : public AudioPlaybackSession {
public:
    QCoro::Task<void> configureForPlayback() override { co_return; }
    QCoro::Task<void> activate() override { co_return; }
    QCoro::Task<void> deactivate() override { co_return; }
    void setOnInterruption(AudioInterruptionCallback) override {}
    bool hasOnInterruption() const override { return false; }
};

void runLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void busyFor(std::chrono::milliseconds duration) {
    const auto until = Clock::now() + duration;
    while (Clock::now() < until) {
    }
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void metric(const std::string& name, double value, const char* unit) {
    std::printf("metric %s %.4f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

// The audio pieces of one run: capture backend, mixer, client (burst kit), engine and transport.
struct Rig {
    std::shared_ptr<mixer::CaptureOutputBackend::Recording> recording;
    std::shared_ptr<mixer::Mixer> mixer;
    std::shared_ptr<NativeSoLoudClient> native;
    std::shared_ptr<SoLoudClient> client;
    std::shared_ptr<SoLoudAudioEngine> engine;
    std::unique_ptr<AudioEngineLiveMetronomeTransport> transport;

    Rig(double seconds, double ppm, bool burstKit = true) {
        auto backend = std::make_unique<mixer::CaptureOutputBackend>(
            static_cast<std::size_t>((seconds + 2.0) * 44100.0), ppm);
        recording = backend->recording();
        mixer = std::make_shared<mixer::Mixer>(std::move(backend));
        native = std::make_shared<NativeSoLoudClient>(mixer);
        client = burstKit ? std::shared_ptr<SoLoudClient>(std::make_shared<BurstClickKitClient>(native)) : native;
        engine = std::make_shared<SoLoudAudioEngine>(std::make_shared<QuietSession>(), client,
                                                     testing::recordingCompanions());
        transport = std::make_unique<AudioEngineLiveMetronomeTransport>(engine);
    }
    ~Rig() {
        transport.reset();
        awaitTask(engine->dispose());
    }
};

// Plays pulses through the transport until `count` ticks were reported, then stops and lets the
// output drain. onFirstTick runs inside the first tick.
void playPulses(Rig& rig, const std::vector<Config>& bars, std::size_t count, bool loadUi,
                const std::function<void()>& onFirstTick = {}) {
    QEventLoop loop;
    QTimer load;
    load.setTimerType(Qt::PreciseTimer);
    QObject::connect(&load, &QTimer::timeout, [] { busyFor(std::chrono::milliseconds(6)); });
    if (loadUi) load.start(16);
    std::size_t ticks = 0;
    const auto onTick = [&](const MetronomeBeatTick&) {
        if (++ticks == 1 && onFirstTick) onFirstTick();
        if (ticks == count) {
            rig.transport->stop();
            loop.quit();
        }
    };
    std::optional<std::vector<Config>> sequence;
    if (bars.size() > 1) sequence = bars;
    const Config& first = bars.front();
    awaitTask(rig.transport->start(LiveMetronomeTransportConfig{first.bpm, first.beatsPerBar, first.beatUnit,
                                                            first.subdivision, first.accents, ClickSoundSet::tock, 100},
                               onTick, sequence));
    if (rig.transport->isRunning()) loop.exec();
    load.stop();
    runLoopFor(std::chrono::milliseconds(200));  // the last clicks reach the recording
}

// Click placement; false when the clicks are not exactly the expected ones.
bool placement(const bench::ClickScenario& scenario, double cap, double& worstCallbackMs) {
    const double seconds = cap > 0 ? std::min(cap, scenario.seconds) : scenario.seconds;
    const auto expected = bench::expectedPulses(scenario.bars, scenario.repeatLast, std::llround(seconds * 1e6));
    std::string expectedKinds;
    std::vector<long long> expectedDue;
    for (const auto& p : expected) {
        if (p.kind == '-') continue;
        expectedKinds.push_back(p.kind);
        expectedDue.push_back(p.dueMicros);
    }
    if (expectedDue.empty()) return true;
    const double runSeconds = static_cast<double>(expected.back().dueMicros) / 1e6 + 1.0;
    Rig rig(runSeconds, 0.0);
    awaitTask(rig.engine->initialize());
    runLoopFor(std::chrono::milliseconds(300));  // start-up work settles before the first click
    playPulses(rig, scenario.bars, expected.size(), scenario.loadUiThread);

    const auto onsets = findOnsets(rig.recording->kept(), 0);
    // A pulse the click output left silent because it came too late for its frame explains one
    // missing click, as a late command does.
    const auto skipped = rig.transport->skippedClickCount();
    const auto late = rig.client->lateCommandCount() + skipped;
    const std::string& n = scenario.name;
    std::printf("metric %s_pulses %zu count\n", n.c_str(), expected.size());
    std::printf("metric %s_clicks %zu count\n", n.c_str(), onsets.size());
    metric(n + "_late_commands", static_cast<double>(late - skipped), "count");
    metric(n + "_skipped_late_pulses", static_cast<double>(skipped), "count");
    if (std::getenv("AUDIO_BENCH_TRACE"))
        for (std::size_t k = 0; k < onsets.size(); ++k)
            std::fprintf(stderr, "%s %zu frame=%zu length=%d\n", n.c_str(), k, onsets[k].frame, onsets[k].length);
    if (onsets.empty()) {
        std::fprintf(stderr, "%s: no click found\n", n.c_str());
        return false;
    }
    // Pair every expected click with the onset nearest its ideal frame. A late command starts its click at
    // the next buffer, where it may run into its neighbour; each missing or wrong click must be explained by
    // one counted late command, otherwise the output is wrong.
    std::vector<double> errors;
    std::vector<double> nextBuffer;
    std::size_t unexplained = 0;
    const double first = static_cast<double>(onsets.front().frame);
    std::size_t cursor = 0;
    for (std::size_t k = 0; k < expectedDue.size(); ++k) {
        const double ideal = first + static_cast<double>(expectedDue[k]) * kFramesPerMicro;
        nextBuffer.push_back(std::ceil(ideal / kBufferFrames) * kBufferFrames - ideal);
        while (cursor + 1 < onsets.size() &&
               std::abs(static_cast<double>(onsets[cursor + 1].frame) - ideal) <=
                   std::abs(static_cast<double>(onsets[cursor].frame) - ideal))
            ++cursor;
        const double error = static_cast<double>(onsets[cursor].frame) - ideal;
        if (std::abs(error) > kBufferFrames + 64 || BurstClickKit::kindOf(onsets[cursor].length) != expectedKinds[k]) {
            ++unexplained;
            continue;
        }
        errors.push_back(std::abs(error));
    }
    const std::size_t extra = onsets.size() > expectedDue.size() ? onsets.size() - expectedDue.size() : 0;
    if (unexplained + extra > late) {
        std::fprintf(stderr, "%s: %zu clicks missing or of the wrong kind and %zu extra, with %llu late commands or pulses\n",
                     n.c_str(), unexplained, extra, static_cast<unsigned long long>(late));
        return false;
    }
    metric(n + "_clicks_disturbed_by_late_commands", static_cast<double>(unexplained), "count");
    metric(n + "_p99_error", percentile(errors, 0.99), "samples");
    metric(n + "_max_error", percentile(errors, 1.0), "samples");
    metric(n + "_baseline_next_buffer_p99_error", percentile(nextBuffer, 0.99), "samples");
    metric(n + "_baseline_next_buffer_max_error", percentile(nextBuffer, 1.0), "samples");
    worstCallbackMs = std::max(worstCallbackMs, static_cast<double>(rig.recording->worstRenderNanos.load()) / 1e6);
    return true;
}

// A click and a long source voice started on the same click's time stay together on a fast clock.
bool drift(double cap) {
    const double seconds = cap > 0 ? std::min(cap, 600.0) : 600.0;
    const Config plain{120, 4, 4, Subdivision::one, {AccentLevel::normal}};
    const std::size_t pulses = static_cast<std::size_t>(seconds * 2.0);
    Rig rig(seconds + 1.0, 200.0);
    awaitTask(rig.engine->initialize());
    runLoopFor(std::chrono::milliseconds(300));
    // The backing voice: silent on the left, a negative one-frame marker on the right every half second.
    const auto frames = static_cast<std::size_t>((seconds + 1.0) * 44100.0);
    std::vector<float> backing(2 * frames, 0.0f);
    for (std::size_t frame = 0; frame < frames; frame += 22050) backing[2 * frame + 1] = -0.3f;
    const SoLoudSourceHandle source = rig.client->loadClip(ExportAudioClip(std::move(backing), 44100, 2));
    playPulses(rig, {plain}, pulses, false, [&] {
        rig.client->play(source, 1.0, SoLoudPlayOptions{.paused = false, .at = rig.transport->currentPulseTime()});
    });
    const auto kept = rig.recording->kept();
    std::vector<float> markersOnly(kept.size(), 0.0f);
    for (std::size_t i = 0; i + 1 < kept.size(); i += 2) markersOnly[i] = kept[i + 1] - kept[i];  // right minus click
    const auto clicks = findOnsets(kept, 0);
    const auto markers = findOnsets(markersOnly, 0);
    const std::size_t pairs = std::min(clicks.size(), markers.size());
    metric("drift_clicks", static_cast<double>(clicks.size()), "count");
    if (clicks.size() != pulses || pairs == 0) {
        std::fprintf(stderr, "drift: expected %zu clicks, found %zu (and %zu markers)\n", pulses, clicks.size(),
                     markers.size());
        return false;
    }
    // A click whose command came late starts at its buffer's first frame: that is lateness, counted
    // apart, not drift. Drift is what the clicks on time show, and the last pair.
    std::vector<double> drifts;
    const double start = static_cast<double>(clicks[0].frame) - static_cast<double>(markers[0].frame);
    for (std::size_t k = 0; k < pairs; ++k)
        drifts.push_back(std::abs(static_cast<double>(clicks[k].frame) - static_cast<double>(markers[k].frame) - start));
    metric("drift_start_offset", start, "samples");
    metric("drift_p99_200ppm", percentile(drifts, 0.99), "samples");
    metric("drift_max_200ppm", percentile(drifts, 1.0), "samples");
    metric("drift_last_200ppm", drifts.back(), "samples");
    metric("drift_late_commands", static_cast<double>(rig.client->lateCommandCount()), "count");
    metric("drift_seconds", static_cast<double>(pairs - 1) / 2.0, "s");
    return true;
}

// The UI thread's cost of playClick, and its heap allocations.
bool playClickCost(int calls) {
    Rig rig(5.0, 0.0);  // burst clicks end within the wait between batches, so voices never run out
    awaitTask(rig.engine->initialize());
    long long allocations = 0;
    Clock::duration spent{};
    int done = 0;
    while (done < calls) {
        const AudioClockTime at = rig.engine->audioClockNow() + std::chrono::milliseconds(20);
        bench::countAllocationsOnThisThread(true);  // the UI thread during the playClick loop
        const auto before = Clock::now();
        for (int i = 0; i < 16; ++i) rig.engine->playClick(AccentLevel::normal, at + std::chrono::microseconds(i * 200));
        spent += Clock::now() - before;
        bench::countAllocationsOnThisThread(false);
        allocations += bench::allocationCount();
        bench::resetAllocationCount();
        done += 16;
        runLoopFor(std::chrono::milliseconds(12));  // let the voices end and their reports come back
    }
    metric("play_click_ui_cost", std::chrono::duration<double, std::micro>(spent).count() / done, "us");
    metric("play_click_heap_allocations", static_cast<double>(allocations), "count");
    return true;
}

// The mixer's CPU per second of audio: 8 click voices, a stereo source throughout, the limiter working.
bool mixerCpu(double cap) {
    const double seconds = cap > 0 ? std::min(cap, 10.0) : 10.0;
    Rig rig(seconds + 1.0, 0.0, false);
    awaitTask(rig.engine->initialize());
    const auto sourceFrames = static_cast<std::size_t>((seconds + 1.0) * 44100.0);
    std::vector<float> stereo(2 * sourceFrames);
    for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = 0.3f * std::sin(static_cast<float>(i) * 0.01f);
    const auto backing = rig.client->loadClip(ExportAudioClip(std::move(stereo), 44100, 2));
    const auto click = rig.client->loadClip(ExportAudioClip(std::vector<float>(4410, 0.1f), 44100, 1));
    const auto blocksBefore = rig.recording->blocks.load();
    const auto nanosBefore = rig.recording->renderNanos.load();
    rig.client->play(backing, 1.0);
    QEventLoop loop;
    QTimer clicks;
    clicks.setTimerType(Qt::PreciseTimer);
    AudioClockTime next = rig.engine->audioClockNow() + std::chrono::milliseconds(20);
    QObject::connect(&clicks, &QTimer::timeout, [&] {
        for (int voice = 0; voice < 8; ++voice) rig.client->play(click, 1.0, SoLoudPlayOptions{.at = next});
        next += std::chrono::milliseconds(100);
    });
    clicks.start(100);
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
    clicks.stop();
    const double audioSeconds =
        static_cast<double>(rig.recording->blocks.load() - blocksBefore) * kBufferFrames / 44100.0;
    const double renderMs = static_cast<double>(rig.recording->renderNanos.load() - nanosBefore) / 1e6;
    if (audioSeconds <= 0) return false;
    metric("mixer_cpu_8_clicks_stereo_limiter", renderMs / audioSeconds, "ms_per_s");
    metric("mixer_worst_callback", static_cast<double>(rig.recording->worstRenderNanos.load()) / 1e6, "ms");
    return true;
}

// initialize with the shipped kits and tones, in a new life each time.
bool initializeTime(int lives) {
    Rig rig(1.0, 0.0, false);
    std::vector<double> times;
    for (int life = 0; life < lives; ++life) {
        QElapsedTimer timer;
        timer.start();
        awaitTask(rig.engine->initialize());
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!rig.engine->isClickSoundSetLoaded(ClickSoundSet::mightyKit)) return false;
        awaitTask(rig.engine->dispose());
    }
    metric("initialize_median", percentile(times, 0.5), "ms");
    metric("initialize_max", percentile(times, 1.0), "ms");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto secondsCap = bench::parseSecondsCap(argc, argv);
    if (!secondsCap) return 2;
    const double cap = *secondsCap;
    const auto scenarios = bench::clickScenarios();
    bool right = true;
    double worstCallbackMs = 0;
    try {
        for (const auto& scenario : scenarios) right = placement(scenario, cap, worstCallbackMs) && right;
        metric("placement_worst_callback", worstCallbackMs, "ms");
        right = drift(cap) && right;
        right = playClickCost(cap > 0 ? 1024 : 16384) && right;
        right = mixerCpu(cap) && right;
        right = initializeTime(cap > 0 ? 3 : 10) && right;
        right = bench::speechTimeToFirstSample(cap > 0 ? 3 : 20) && right;
        right = bench::deviceSwitchGap(cap > 0 ? 4 : 50) && right;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    return right ? 0 : 1;
}
