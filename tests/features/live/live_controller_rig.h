#pragma once

#include "core/logging/logger.h"
#include "core/timing/song_playback_beatmap.h"
#include "features/live/audio_engine_live_metronome_transport.h"
#include "features/live/fake_audio_engine.h"
#include "features/live/fake_live_repositories.h"
#include "features/live/live_playback_plan_loader.h"
#include "features/live/live_screen_controller.h"
#include "features/live/live_state_trace.h"
#include "features/live/manual_scheduler.h"
#include "support/virtual_ui_scheduler.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

namespace orvanta::testing {

// The live controller over the real transport and click engine, the fake engine, in-memory
// repositories, a manual click scheduler and virtual UI time (the GoogleTest fixture and the QML
// tests' rig both stand on it). One trace holds the engine's calls and a
// line per published state, in the order they happened. The output clock and the UI clock move
// together: run() advances both and fires every pulse at its due time.
struct LiveControllerRig {
    std::shared_ptr<FakeAudioEngine> engine = std::make_shared<FakeAudioEngine>();
    std::shared_ptr<ManualScheduler> clicks = std::make_shared<ManualScheduler>();
    std::shared_ptr<AudioEngineLiveMetronomeTransport> transport =
        std::make_shared<AudioEngineLiveMetronomeTransport>(engine, clicks);
    std::shared_ptr<FakeSongRepository> songs = std::make_shared<FakeSongRepository>();
    std::shared_ptr<FakeSetlistRepository> setlists = std::make_shared<FakeSetlistRepository>();
    std::shared_ptr<VirtualUiScheduler> ui = std::make_shared<VirtualUiScheduler>();
    std::shared_ptr<CapturingLogSink> logs = std::make_shared<CapturingLogSink>();
    MetronomeScreenState practice = MetronomeScreenState::initial();
    LiveVolumeFactors factors{1.0, 1.0, 1.0};
    std::unique_ptr<LiveScreenController> controller;
    LiveScreenState last;
    std::vector<LiveScreenState> published;

    ~LiveControllerRig() {
        controller.reset();
        settle();
    }

    LiveScreenController::Services services() {
        return {.audioEngine = engine,
                .transport = transport,
                .planLoader = std::make_shared<LivePlaybackPlanLoader>(songs),
                .songs = songs,
                .setlists = setlists,
                .scheduler = ui,
                .pathRepair = std::make_shared<IdentityPathRepair>(),
                .foreground = nullptr,
                .volumeFactors = [this] { return factors; },
                .practiceSettings = [this] { return practice; },
                .effectiveIntervalSettings = [this] { return practice.intervalSettings; }};
    }

    void create(LiveViewContext context) {
        controller = std::make_unique<LiveScreenController>(services(), std::move(context));
        last = controller->state();
        QObject::connect(controller.get(), &LiveScreenController::stateChanged, [this] {
            const LiveScreenState& now = controller->state();
            engine->calls << stateChanges(last, now);
            last = now;
            published.push_back(now);
        });
        settle();
    }

    // Runs what was posted to the UI loop.
    void settle() {
        for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents();
        notePendingPulse();
    }

    void play() {
        controller->togglePlayback();
        settle();
    }

    // Fires the next pulse at its due time.
    bool pulse() {
        notePendingPulse();
        if (!clicks->hasPending()) return false;
        const auto due = pulseDue_;
        if (due > engine->clock) moveClockTo(due);
        clicks->fireNext();
        settle();
        return true;
    }
    // Fires up to `count` pulses; how many there were.
    int pulses(int count) {
        int fired = 0;
        while (fired < count && pulse()) ++fired;
        return fired;
    }

    // Moves both clocks by `duration`, firing pulses and UI timers in time order.
    void run(std::chrono::milliseconds duration) {
        const auto end = engine->clock + duration;
        while (true) {
            notePendingPulse();
            const bool pending = clicks->hasPending();
            if (pending && pulseDue_ <= end) {
                pulse();
                continue;
            }
            if (engine->clock >= end) break;
            moveClockTo(std::min(end, engine->clock + std::chrono::milliseconds(1)));
            settle();
        }
    }

    QStringList take() { return std::exchange(engine->calls, {}); }
    QStringList stateLines() const { return engine->calls.filter(QRegularExpression("^state")); }
    QStringList logLines() const {
        QStringList lines;
        for (const auto& record : logs->records()) lines << logLevelName(record.level) + " " + record.message;
        return lines;
    }

    // The UI clock reads the output clock in whole milliseconds.
    void moveClockTo(AudioClockTime t) {
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        const auto step = duration_cast<milliseconds>(t) - duration_cast<milliseconds>(engine->clock);
        engine->clock = t;  // timers that fall due on the way see the clock of the step's end
        ui->advance(step);
    }

private:
    // A pulse is due its delay after the moment it was scheduled, which is when it first shows up.
    void notePendingPulse() {
        clicks->hasPending();
        const auto front = clicks->pending.empty() ? nullptr : clicks->pending.front();
        if (front != seen_) {
            seen_ = front;
            if (front) pulseDue_ = engine->clock + front->delay;
        }
    }
    std::shared_ptr<ManualScheduler::Task> seen_;  // held, so a new task never reuses its address
    AudioClockTime pulseDue_{0};
};

// A 4/4 song at 120 BPM with `bars` notation bars; tests add what they examine.
inline Song liveSong(const QString& id, int bars, int countInBars = 0) {
    return Song{.id = id, .title = "Song " + id, .startBpm = 120, .beatsPerBar = 4, .beatUnit = 4,
                .countInBars = countInBars, .endBar = bars};
}

inline SetlistTransitionStep step(SetlistTransitionStepType type, int value = 0, std::optional<AudioCue> cue = {}) {
    return {.id = "step", .type = type, .value = value, .audioCue = std::move(cue)};
}

inline SetlistItem item(const QString& songId, std::vector<SetlistTransitionStep> steps = {}, bool enabled = true) {
    return {.id = "item-" + songId, .songId = songId, .songTitle = "Item " + songId, .playbackEnabled = enabled,
            .playAttachedAudio = true, .transitionSteps = std::move(steps)};
}

// Two one-bar 2/4 songs: A (120 BPM) after a manual step, B (60 BPM) after a 3 s pause and a one-bar
// count-in; both stored, the setlist ("set") too.
inline Setlist storeAbSetlist(LiveControllerRig& rig) {
    using Type = SetlistTransitionStepType;
    Song a = liveSong("a", 1);
    a.beatsPerBar = 2;
    Song b = liveSong("b", 1);
    b.beatsPerBar = 2;
    b.startBpm = 60;
    rig.songs->put(a);
    rig.songs->put(b);
    Setlist setlist{.id = "set", .title = "Set",
                    .items = {item("a", {step(Type::manual)}),
                              item("b", {step(Type::pauseTimer, 3), step(Type::countInBars, 1)})}};
    rig.setlists->setlists["set"] = setlist;
    return setlist;
}

}  // namespace orvanta::testing
