/*
 * Tests MetronomeScreenController against in-memory fakes: a fake audio engine, the settings and
 * preset fakes, a hand-moved tap clock, and virtual UI time for the tap-reset timer. A SaveChain
 * lets saves queue up and be drained. Each test builds a Fixture, acts on the controller and then
 * checks three things. The first is the published state, the second is the records that reached
 * the settings store after draining, and the third is what the fake engine and the log sink
 * received. Latches on the fakes hold loads and saves in flight to test overlapping requests.
 */
#include "features/metronome/metronome_screen_controller.h"

#include "core/async/save_chain.h"
#include "features/live/fake_audio_engine.h"
#include "core/logging/logger.h"
#include "features/metronome/metronome_controller_fakes.h"
#include "support/await_task.h"
#include "support/virtual_ui_scheduler.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::FakeAudioEngine;
using testing::FakeMetronomeSettings;
using testing::FakePresetRepository;
using testing::ManualTapTempoClock;
using testing::VirtualUiScheduler;
using A = AccentLevel;

// These are log texts that the tests expect word for word.
const QString persistFailed = QStringLiteral("Failed to persist metronome settings.");
const QString loadFailed = QStringLiteral("Failed to load persisted metronome settings. Using defaults.");

// Members are constructed in declaration order. The controller comes last so that every dependency
// it takes by reference already exists, and it is destroyed first, before any of them.
struct Fixture {
    FakeAudioEngine engine;
    FakeMetronomeSettings settings;
    FakePresetRepository presets;
    std::shared_ptr<ManualTapTempoClock> clock = std::make_shared<ManualTapTempoClock>();
    // The detector and the test share one tap clock, so moving clock->time is how taps get their
    // spacing.
    TapTempoDetector detector{clock};
    VirtualUiScheduler ui;
    SystemTapTempoResetScheduler tapReset{ui};
    SaveChain saves;
    CapturingLogSink logs;
    MetronomeScreenController controller{engine, settings, presets, detector, tapReset, saves};

    const MetronomeScreenState& state() const { return controller.state(); }
    // Saves are queued on the chain, so nothing reaches settings.saved until the chain is drained.
    void drain() { awaitTask(saves.drain()); }
    // The records saved so far, once every queued save has run.
    const std::vector<MetronomeScreenState>& saved() {
        drain();
        return settings.saved;
    }
    // The first tap gets no advance. Each later tap moves the tap clock and the UI time together
    // by the spacing, so the reset timer and the detector see the same gap.
    void tapEvery(std::chrono::milliseconds spacing, int taps) {
        for (int i = 0; i < taps; ++i) {
            if (i > 0) {
                clock->time += spacing;
                ui.advance(spacing);
            }
            controller.tapTempo();
        }
    }
    // Starts from stored settings, as after a restart (the engine is down, so state only).
    void load(MetronomeScreenState stored) {
        settings.stored = std::move(stored);
        awaitTask(controller.loadPersistedSettings());
    }
};

// Defaults: the step is off with a size of 5, and there is no maximum.
IntervalSettings interval(std::chrono::seconds length, bool step = false, int bpmStep = 5,
                          std::optional<std::chrono::seconds> max = std::nullopt) {
    IntervalSettings s{length, step, bpmStep, std::nullopt};
    if (max) s.maxDuration = *max;
    return s;
}

// Each operation on one fresh controller: the published record, and whether it was saved.
struct OperationCase {
    const char* behaviour;
    // The expect callback sees only the published state. Whether a save happened is checked in the
    // loop through the saves flag.
    std::function<void(Fixture&)> arrange;  // may be empty
    std::function<void(Fixture&)> act;
    std::function<void(const MetronomeScreenState&)> expect;
    bool saves = true;
};

TEST(MetronomeScreenController, OperationsPublishTheirBoundedValueAndSaveIt) {
    // Arranging interval settings through load() instead of the setters leaves no saves behind,
    // because loading never saves.
    const auto withIntervalOf = [](IntervalSettings s) {
        return [s](Fixture& f) { f.load(MetronomeScreenState::initial().copyWith({.intervalSettings = s})); };
    };
    // Tempo clamps to 20..320 even at INT_MIN and INT_MAX. Beats per bar clamp to 1..32, and new
    // beats are padded with normal accents. Shrinking a bar from 3 to 2 beats whose accents were
    // mute, high and low yields high, high: the first beat becomes high. Interval minutes clamp to
    // 59, so 75 minutes on 1:30 gives 59:30, and -5 seconds on 1:30 gives 1:00. A total of 0:00 is
    // raised to 0:01. The bpm step has no upper bound apart from saturating at INT_MAX, and it
    // floors at 1.
    const std::vector<OperationCase> cases{
        {"tempo below the range becomes 20", {}, [](Fixture& f) { f.controller.setBpm(10); },
         [](const auto& s) { EXPECT_EQ(s.bpm, 20); }},
        {"tempo above the range becomes 320", {}, [](Fixture& f) { f.controller.setBpm(400); },
         [](const auto& s) { EXPECT_EQ(s.bpm, 320); }},
        {"int minimum tempo becomes 20", {}, [](Fixture& f) { f.controller.setBpm(INT_MIN); },
         [](const auto& s) { EXPECT_EQ(s.bpm, 20); }},
        {"int maximum tempo becomes 320", {}, [](Fixture& f) { f.controller.setBpm(INT_MAX); },
         [](const auto& s) { EXPECT_EQ(s.bpm, 320); }},
        {"six beats pad the accents with normal", {}, [](Fixture& f) { f.controller.setBeatsPerBar(6); },
         [](const auto& s) {
             EXPECT_EQ(s.beatsPerBar, 6);
             EXPECT_EQ(s.accentPattern, (std::vector{A::high, A::normal, A::normal, A::normal, A::normal, A::normal}));
         }},
        {"two beats after mute, high, low start high", [](Fixture& f) {
             f.controller.setBeatsPerBar(3);
             f.controller.setAccentAt(0, A::mute);
             f.controller.setAccentAt(1, A::high);
             f.controller.setAccentAt(2, A::low);
         },
         [](Fixture& f) { f.controller.setBeatsPerBar(2); },
         [](const auto& s) { EXPECT_EQ(s.accentPattern, (std::vector{A::high, A::high})); }},
        {"zero beats become one", {}, [](Fixture& f) { f.controller.setBeatsPerBar(0); },
         [](const auto& s) {
             EXPECT_EQ(s.beatsPerBar, 1);
             EXPECT_EQ(s.accentPattern, std::vector{A::high});
         }},
        {"negative beats become one", {}, [](Fixture& f) { f.controller.setBeatsPerBar(-5); },
         [](const auto& s) { EXPECT_EQ(s.beatsPerBar, 1); }},
        {"a thousand beats become 32", {}, [](Fixture& f) { f.controller.setBeatsPerBar(1000); },
         [](const auto& s) {
             EXPECT_EQ(s.beatsPerBar, 32);
             EXPECT_EQ(s.accentPattern.size(), 32u);
         }},
        {"beat unit 16 is taken", {}, [](Fixture& f) { f.controller.setBeatUnit(16); },
         [](const auto& s) { EXPECT_EQ(s.beatUnit, 16); }},
        {"subdivision is taken", {}, [](Fixture& f) { f.controller.setSubdivision(Subdivision::three); },
         [](const auto& s) { EXPECT_EQ(s.subdivision, Subdivision::three); }},
        {"one accent is replaced", {}, [](Fixture& f) { f.controller.setAccentAt(3, A::mute); },
         [](const auto& s) { EXPECT_EQ(s.accentPattern, (std::vector{A::high, A::normal, A::normal, A::mute})); }},
        {"volume is clamped to 0..100", {}, [](Fixture& f) { f.controller.setMasterVolumePercent(140); },
         [](const auto& s) { EXPECT_EQ(s.masterVolumePercent, 100); }},
        {"interval mode starts at one minute, step 5 off, no limit", {},
         [](Fixture& f) { f.controller.setIntervalModeEnabled(true); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings, interval(60s)); }},
        {"interval mode off drops the settings", withIntervalOf(interval(90s)),
         [](Fixture& f) { f.controller.setIntervalModeEnabled(false); },
         [](const auto& s) { EXPECT_FALSE(s.intervalSettings); }},
        {"interval mode on again keeps the settings", withIntervalOf(interval(90s, true, 7)),
         [](Fixture& f) { f.controller.setIntervalModeEnabled(true); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings, interval(90s, true, 7)); }},
        {"75 minutes on 1:30 give 59:30", withIntervalOf(interval(90s)),
         [](Fixture& f) { f.controller.setIntervalDurationMinutes(75); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->interval, 59min + 30s); }},
        {"-5 seconds on 1:30 give 1:00", withIntervalOf(interval(90s)),
         [](Fixture& f) { f.controller.setIntervalDurationSeconds(-5); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->interval, 60s); }},
        {"an interval of 0:00 is kept at 0:01", withIntervalOf(interval(30s)),
         [](Fixture& f) { f.controller.setIntervalDurationMinutes(0); f.controller.setIntervalDurationSeconds(0); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->interval, 1s); }},
        {"the step switches on", withIntervalOf(interval(60s)), [](Fixture& f) { f.controller.setBpmStepEnabled(true); },
         [](const auto& s) { EXPECT_TRUE(s.intervalSettings->bpmStepEnabled); }},
        {"the step rises without bound", withIntervalOf(interval(60s, true, 5)),
         [](Fixture& f) { f.controller.incrementBpmStep(); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->bpmStep, 6); }},
        {"the step saturates at the int maximum", withIntervalOf(interval(60s, true, INT_MAX)),
         [](Fixture& f) { f.controller.incrementBpmStep(); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->bpmStep, INT_MAX); }},
        {"the step stays at 1", withIntervalOf(interval(60s, true, 1)), [](Fixture& f) { f.controller.decrementBpmStep(); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->bpmStep, 1); }},
        {"a maximum starts at 10:00", withIntervalOf(interval(60s)),
         [](Fixture& f) { f.controller.setMaximumDurationEnabled(true); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->maxDuration, 600s); }},
        {"a maximum kept when switched on again", withIntervalOf(interval(60s, false, 5, 150s)),
         [](Fixture& f) { f.controller.setMaximumDurationEnabled(true); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->maxDuration, 150s); }},
        {"a maximum switched off", withIntervalOf(interval(60s, false, 5, 150s)),
         [](Fixture& f) { f.controller.setMaximumDurationEnabled(false); },
         [](const auto& s) { EXPECT_FALSE(s.intervalSettings->maxDuration); }},
        {"maximum minutes keep its seconds", withIntervalOf(interval(60s, false, 5, 150s)),
         [](Fixture& f) { f.controller.setMaximumDurationMinutes(12); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->maxDuration, 12min + 30s); }},
        {"a maximum of 0:00 is kept at 0:01", withIntervalOf(interval(60s, false, 5, 30s)),
         [](Fixture& f) { f.controller.setMaximumDurationSeconds(0); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings->maxDuration, 1s); }},
        {"maximum setters without a maximum still save", withIntervalOf(interval(60s)),
         [](Fixture& f) { f.controller.setMaximumDurationSeconds(20); },
         [](const auto& s) { EXPECT_EQ(s.intervalSettings, interval(60s)); }},
        {"interval setters with interval mode off do nothing", {},
         [](Fixture& f) {
             f.controller.incrementBpmStep();
             f.controller.setIntervalDurationMinutes(3);
             f.controller.setMaximumDurationEnabled(true);
         },
         [](const auto& s) { EXPECT_FALSE(s.intervalSettings); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Fixture f;
        if (c.arrange) c.arrange(f);
        // The count is taken after the arrange step, so only saves caused by act are compared.
        const auto savesBefore = f.saved().size();
        int published = 0;
        // The counter is connected after arranging, so a case that only loads does not count as
        // published.
        QObject::connect(&f.controller, &MetronomeScreenController::stateChanged, [&] { ++published; });
        c.act(f);
        c.expect(f.state());
        // Every operation must keep one accent per beat, whatever the case checks itself.
        EXPECT_EQ(static_cast<int>(f.state().accentPattern.size()), f.state().beatsPerBar);
        if (c.saves) {
            EXPECT_GE(published, 1);
            ASSERT_GT(f.saved().size(), savesBefore);
            // The last saved record must equal the published state, not an intermediate one.
            EXPECT_EQ(f.saved().back(), f.state());
        } else {
            // With interval mode off, the interval setters neither publish nor save anything.
            EXPECT_EQ(published, 0);
            EXPECT_EQ(f.saved().size(), savesBefore);
        }
    }
}

TEST(MetronomeScreenController, RefusedArgumentsRaiseNamedErrorsAndChangeNothing) {
    struct Case {
        std::function<void(MetronomeScreenController&)> act;
        QString text;
    };
    // The initial record has four beats, so the valid accent indexes are 0..3. The error text
    // names the argument, the rule and the refused value.
    const std::vector<Case> cases{
        {[](auto& c) { c.setBeatUnit(3); }, "beatUnit: Beat unit must be one of [1, 2, 4, 8, 16, 32]. (value: 3)"},
        {[](auto& c) { c.setBeatUnit(0); }, "beatUnit: Beat unit must be one of [1, 2, 4, 8, 16, 32]. (value: 0)"},
        {[](auto& c) { c.setBeatUnit(64); }, "beatUnit: Beat unit must be one of [1, 2, 4, 8, 16, 32]. (value: 64)"},
        {[](auto& c) { c.setAccentAt(4, A::low); }, "beatIndex: Index out of range (length 4) (value: 4)"},
        {[](auto& c) { c.setAccentAt(-1, A::low); }, "beatIndex: Index out of range (length 4) (value: -1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Fixture f;
        try {
            c.act(f.controller);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
        // After a refusal the state stays at the initial record and nothing was queued for saving.
        EXPECT_EQ(f.state(), MetronomeScreenState::initial());
        EXPECT_TRUE(f.saved().empty());
    }
}

TEST(MetronomeScreenController, FourEvenTapsDetectATempoThatTheResetTimerForgets) {
    Fixture f;
    // Three taps are not enough to detect a tempo, so the tempo stays at the initial 120.
    f.tapEvery(400ms, 3);
    EXPECT_EQ(f.state().tapTempoTapCount, 3);
    EXPECT_EQ(f.state().bpm, 120);
    f.clock->time += 400ms;
    f.ui.advance(400ms);
    // With a 400 ms spacing, 60000 / 400 gives 150 BPM on the fourth tap.
    const auto result = f.controller.tapTempo();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bpm, 150);
    EXPECT_EQ(f.state().bpm, 150);
    EXPECT_EQ(f.state().tapTempoTapCount, 4);  // still 4 after the tempo was set
    EXPECT_EQ(f.saved().back().bpm, 150);

    // The tap count clears exactly 4000 ms after the last tap and not at 3999 ms.
    f.ui.advance(3999ms);
    EXPECT_EQ(f.state().tapTempoTapCount, 4);
    const auto savesBefore = f.saved().size();
    f.ui.advance(1ms);
    EXPECT_EQ(f.state().tapTempoTapCount, 0);
    EXPECT_EQ(f.saved().size(), savesBefore);  // clearing never saves

    // The tap clock jumps 5 s while UI time moves only 1 s, so the detector sees a gap long enough
    // to start a new series.
    f.clock->time += 5s;
    f.ui.advance(1s);
    EXPECT_FALSE(f.controller.tapTempo());
    EXPECT_EQ(f.state().tapTempoTapCount, 1);
}

TEST(MetronomeScreenController, SettingTheTempoOtherwiseEndsTheTapSeries) {
    Fixture f;
    f.tapEvery(500ms, 4);
    EXPECT_EQ(f.state().tapTempoTapCount, 4);
    // Setting the tempo directly clears the count, cancels the pending reset and resets the
    // detector.
    f.controller.setBpm(90);
    EXPECT_EQ(f.state().tapTempoTapCount, 0);
    EXPECT_EQ(f.ui.pendingCount(), 0u);
    EXPECT_EQ(f.detector.tapCount(), 0);
    // A tap right after counts from one again.
    EXPECT_FALSE(f.controller.tapTempo());
    EXPECT_EQ(f.state().tapTempoTapCount, 1);
}

TEST(MetronomeScreenController, DestroyingTheControllerCancelsThePendingReset) {
    Fixture f;
    {
        // This controller shares the fixture's dependencies, so the pending reset goes to the
        // fixture's UI scheduler.
        MetronomeScreenController second{f.engine, f.settings, f.presets, f.detector, f.tapReset, f.saves};
        second.tapTempo();
        EXPECT_EQ(f.ui.pendingCount(), 1u);
    }
    EXPECT_EQ(f.ui.pendingCount(), 0u);
    // Moving time after destruction would run a reset into a freed controller if the cancellation
    // had not happened.
    f.ui.advance(5s);  // nothing left to run into a destroyed controller
}

TEST(MetronomeScreenController, VolumeAndKitReachARunningEngineOnly) {
    {
        // With the engine down, volume and kit change only the state and the saved record.
        Fixture f;  // engine not initialised: state and save only
        f.controller.setMasterVolumePercent(50);
        awaitTask(f.controller.setClickSoundSet(ClickSoundSet::drumKit));
        EXPECT_TRUE(f.engine.calls.isEmpty());
        EXPECT_EQ(f.state().clickSoundSet, ClickSoundSet::drumKit);
        EXPECT_EQ(f.saved().back().masterVolumePercent, 50);
    }
    {
        Fixture f;
        f.engine.initialized = true;
        f.controller.setMasterVolumePercent(50);
        awaitTask(f.controller.setClickSoundSet(ClickSoundSet::hype));
        // A volume of 50 percent reaches the engine as 0.5. A kit is loaded before it is selected.
        EXPECT_EQ(f.engine.calls, (QStringList{"setMasterVolume 0.5", "loadClickSoundSet hype", "selectClickSoundSet hype"}));
        EXPECT_EQ(f.saved().back().clickSoundSet, ClickSoundSet::hype);
    }
}

TEST(MetronomeScreenController, OnlyTheLastOfOverlappingKitRequestsTakesEffect) {
    Fixture f;
    f.engine.initialized = true;
    // The closed latch keeps both kit loads pending, so the second request overlaps the first.
    f.engine.loadLatch.close();
    auto first = f.controller.setClickSoundSet(ClickSoundSet::blip);
    auto second = f.controller.setClickSoundSet(ClickSoundSet::metalKit);
    f.engine.loadLatch.open();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(f.state().clickSoundSet, ClickSoundSet::metalKit);
    EXPECT_EQ(f.engine.calls.filter("select"), QStringList{"selectClickSoundSet metalKit"});
    // The earlier request is dropped entirely: it is never selected and never saved, so only one
    // record is written.
    EXPECT_EQ(f.saved().size(), 1u);
}

TEST(MetronomeScreenController, AKitThatFailsToLoadKeepsThePreviousOne) {
    Fixture f;
    f.engine.initialized = true;
    f.engine.loadError = QStringLiteral("missing sample");
    awaitTask(f.controller.setClickSoundSet(ClickSoundSet::drumKit));
    // tock is the initial kit, and a failed load keeps it.
    EXPECT_EQ(f.state().clickSoundSet, ClickSoundSet::tock);
    EXPECT_TRUE(f.saved().empty());
    EXPECT_TRUE(f.logs.contains(LogLevel::Severe, "Failed to load click sound set ClickSoundSet.drumKit."));
    // A failed request that was overtaken stays silent; only the last one reports.
    f.logs.clear();
    f.engine.loadLatch.close();
    auto overtaken = f.controller.setClickSoundSet(ClickSoundSet::blip);
    auto last = f.controller.setClickSoundSet(ClickSoundSet::hype);
    f.engine.loadLatch.open();
    awaitTask(std::move(overtaken));
    awaitTask(std::move(last));
    EXPECT_EQ(f.logs.lines().size(), 1);
    EXPECT_TRUE(f.logs.contains(LogLevel::Severe, "Failed to load click sound set ClickSoundSet.hype."));
    EXPECT_EQ(f.state().clickSoundSet, ClickSoundSet::tock);
}

TEST(MetronomeScreenController, LoadingPublishesTheStoredStateAndAppliesItToARunningEngine) {
    struct Case {
        const char* behaviour;
        bool engineRuns;
        std::optional<QString> loadError;
        std::optional<QString> kitError;
        QStringList engineCalls;
        std::optional<QString> logLine;
        bool loaded;
    };
    // In the "engine up" case, 30 percent reaches the engine as 0.3 before the kit is loaded. When
    // the kit fails, the loaded state stays, but nothing is selected and a severe line is logged.
    // A store that cannot be read leaves the initial defaults and logs a warning, and the engine
    // is not touched.
    const std::vector<Case> cases{
        {"engine down: state only", false, {}, {}, {}, {}, true},
        {"engine up: volume, then kit", true, {}, {},
         {"setMasterVolume 0.3", "loadClickSoundSet blip", "selectClickSoundSet blip"}, {}, true},
        {"kit fails: state stays loaded", true, {}, QStringLiteral("gone"),
         {"setMasterVolume 0.3", "loadClickSoundSet blip"},
         QStringLiteral("SEVERE [MetronomeScreenController] Failed to load persisted click sound set ClickSoundSet.blip."), true},
        {"unreadable store: defaults", true, QStringLiteral("Preference \"metronome_bpm\" is not an integer."), {}, {},
         QStringLiteral("WARNING [MetronomeScreenController] ") + loadFailed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Fixture f;
        f.engine.initialized = c.engineRuns;
        f.engine.loadError = c.kitError;
        f.settings.loadError = c.loadError;
        f.settings.stored = MetronomeScreenState::initial().copyWith(
            {.bpm = 97, .clickSoundSet = ClickSoundSet::blip, .masterVolumePercent = 30});
        awaitTask(f.controller.loadPersistedSettings());
        EXPECT_EQ(f.engine.calls, c.engineCalls);
        EXPECT_EQ(f.state(), c.loaded ? f.settings.stored : MetronomeScreenState::initial());
        EXPECT_TRUE(f.saved().empty());  // nothing is saved while loading
        if (c.logLine) {
            const auto lines = f.logs.lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(*c.logLine); }))
                << lines.join("\n").toStdString();
        }
    }
}

TEST(MetronomeScreenController, ALoadedAccentListIsFittedToItsBar) {
    Fixture f;
    // A stored bar of 3 beats with a single mute accent is refitted to high, normal, normal. The
    // stored mute is not kept, and one warning is logged without saving.
    f.settings.stored = MetronomeScreenState::initial().copyWith({.beatsPerBar = 3, .accentPattern = std::vector{A::mute}});
    awaitTask(f.controller.loadPersistedSettings());
    EXPECT_EQ(f.state().accentPattern, (std::vector{A::high, A::normal, A::normal}));
    EXPECT_EQ(f.logs.records().size(), 1u);
    EXPECT_EQ(f.logs.records().front().level, LogLevel::Warning);
    EXPECT_TRUE(f.saved().empty());
}

TEST(MetronomeScreenController, SavesRunOneAtATimeEndOnTheLastStateAndSurviveAFailure) {
    Fixture f;
    // The closed latch holds the first save. failSaves = 1 then makes that first save fail once
    // the latch opens.
    f.settings.saveLatch.close();
    f.settings.failSaves = 1;
    f.controller.setBpm(100);  // starts at once and fails
    for (int bpm = 101; bpm < 110; ++bpm) f.controller.setBpm(bpm);  // wait together for their turn
    f.settings.saveLatch.open();
    f.drain();
    // Only two saves run: the failing first one and a single one for the newest state, bpm 109.
    // The nine changes queued behind the first one collapse into that one save.
    EXPECT_EQ(f.settings.saveCalls, 2);
    ASSERT_EQ(f.settings.saved.size(), 1u);
    EXPECT_EQ(f.settings.saved.back().bpm, 109);
    EXPECT_EQ(f.logs.count(LogLevel::Warning, persistFailed), 1);
    // A change after the chain ran dry saves again.
    f.controller.setBpm(111);
    EXPECT_EQ(f.saved().back().bpm, 111);
}

// Every field differs from the initial record, so applying this preset shows each field being
// restored.
MetronomePreset storedPreset(QString id, QString name) {
    return MetronomePreset{.id = std::move(id), .name = std::move(name), .bpm = 90, .beatsPerBar = 3, .beatUnit = 8,
                           .subdivision = Subdivision::two, .accentPattern = {A::high, A::low, A::low},
                           .clickSoundSet = ClickSoundSet::hype, .masterVolumePercent = 60};
}

TEST(MetronomeScreenController, SavingTheCurrentSettingsAsAPresetMarksItApplied) {
    Fixture f;
    f.controller.setIntervalModeEnabled(true);
    f.controller.setBpm(133);
    // The name is trimmed, and the id is a random version 4 UUID. The new preset becomes the
    // applied one in the state and in the saved record.
    awaitTask(f.controller.saveCurrentPreset("  Groove  "));
    ASSERT_EQ(f.presets.presets.size(), 1u);
    const auto& preset = f.presets.presets.front();
    EXPECT_EQ(preset.name, "Groove");
    EXPECT_EQ(preset.bpm, 133);
    EXPECT_EQ(preset.intervalSettings, interval(60s));
    EXPECT_EQ(QUuid::fromString(preset.id).version(), QUuid::Random);
    EXPECT_EQ(f.state().appliedPresetId, preset.id);
    EXPECT_EQ(f.saved().back().appliedPresetId, preset.id);
}

TEST(MetronomeScreenController, PresetsTheNameOrTheValidatorRefusesAreNotStored) {
    struct Case {
        QString name;
        std::function<void(Fixture&)> arrange;
        QString text;
    };
    // An empty or whitespace-only name is refused before storing. The third case passes the name
    // check but fails the validator, because a 30 s maximum is shorter than the 60 s interval.
    const std::vector<Case> cases{
        {"", {}, "name: Preset name must not be empty. (value: )"},
        {"   \t ", {}, "name: Preset name must not be empty. (value:    \t )"},
        {"Short limit",
         [](Fixture& f) {
             f.controller.setIntervalModeEnabled(true);
             f.controller.setMaximumDurationEnabled(true);
             f.controller.setMaximumDurationMinutes(0);
             f.controller.setMaximumDurationSeconds(30);
         },
         "IntervalSettings.maxDuration: Max duration must be greater than or equal to the interval duration. (value: 30 s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Fixture f;
        if (c.arrange) c.arrange(f);
        const auto before = f.state();
        try {
            awaitTask(f.controller.saveCurrentPreset(c.name));
            ADD_FAILURE() << "no error";
        } catch (const OrvantaError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
        EXPECT_TRUE(f.presets.presets.empty());
        EXPECT_EQ(f.state(), before);
    }
}

TEST(MetronomeScreenController, RenamingStoresTheTrimmedNameAndLeavesTheState) {
    Fixture f;
    f.presets.presets = {storedPreset("a", "Old")};
    const QString longName = QString(10000, QChar(u'\u05d0'));  // right-to-left letters
    // Only the surrounding spaces are trimmed. Markup, the emoji and the 10000 right-to-left
    // letters are stored as given, the tempo is unchanged, and the controller's state is not
    // touched.
    awaitTask(f.controller.renamePreset(f.presets.presets.front(), "  <b>" + longName + "</b> \U0001F941 "));
    EXPECT_EQ(f.presets.presets.front().name, "<b>" + longName + "</b> \U0001F941");
    EXPECT_EQ(f.presets.presets.front().bpm, 90);
    EXPECT_EQ(f.state(), MetronomeScreenState::initial());
    EXPECT_THROW(awaitTask(f.controller.renamePreset(f.presets.presets.front(), " ")), ArgumentError);
}

TEST(MetronomeScreenController, DeletingTheAppliedPresetClearsTheMarkOnly) {
    Fixture f;
    f.presets.presets = {storedPreset("a", "A"), storedPreset("b", "B")};
    f.controller.applyPreset(f.presets.presets.front());
    // Deleting a different preset leaves the mark, and a later tempo change keeps it too.
    awaitTask(f.controller.deletePreset("b"));
    EXPECT_EQ(f.state().appliedPresetId, "a");
    f.controller.setBpm(100);  // a later single change keeps the mark
    EXPECT_EQ(f.state().appliedPresetId, "a");
    // Deleting the applied preset clears the mark in the state and in the saved record.
    awaitTask(f.controller.deletePreset("a"));
    EXPECT_FALSE(f.state().appliedPresetId);
    EXPECT_FALSE(f.saved().back().appliedPresetId);
}

TEST(MetronomeScreenController, ApplyingAPresetRestoresWhatWasSaved) {
    Fixture f;
    f.controller.setIntervalModeEnabled(true);
    f.tapEvery(500ms, 2);
    auto preset = storedPreset("a", "A");
    // A single mute accent over three beats is refitted to high, normal, normal, as when loading.
    preset.accentPattern = {A::mute};  // fewer accents than beats, as the validator allows
    f.controller.applyPreset(preset);
    const auto& s = f.state();
    EXPECT_EQ(s.bpm, 90);
    EXPECT_EQ(s.beatsPerBar, 3);
    EXPECT_EQ(s.beatUnit, 8);
    EXPECT_EQ(s.subdivision, Subdivision::two);
    EXPECT_EQ(s.clickSoundSet, ClickSoundSet::hype);
    EXPECT_EQ(s.masterVolumePercent, 60);
    EXPECT_EQ(s.accentPattern, (std::vector{A::high, A::normal, A::normal}));
    EXPECT_FALSE(s.intervalSettings);  // the preset had none: interval mode off
    EXPECT_EQ(s.appliedPresetId, "a");
    EXPECT_EQ(s.tapTempoTapCount, 2);  // taps are not part of a preset
    // The engine is not running here, so applying a preset changes state and saves it without any
    // engine calls.
    EXPECT_TRUE(f.engine.calls.isEmpty());
    EXPECT_EQ(f.saved().back(), s);
}

}  // namespace
}  // namespace orvanta
