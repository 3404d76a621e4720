/*
 * Tests how AudioLifecycleObserver reacts to playback-session interruptions, to detaching and to
 * its own destruction. It uses a recording engine, an interrupting session and a foreground
 * service that logs its calls. Each test builds a fresh ObserverFixture, drives the session or the
 * observer, then checks the engine's calls, the foreground log, the external-stop counter and the
 * captured log lines.
 */
#include "app/audio_lifecycle_observer.h"

#include "core/logging/logger.h"
#include "support/app/interrupting_playback_session.h"
#include "support/app/recording_audio_engine.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::InterruptingPlaybackSession;
using testing::RecordingAudioEngine;

// A foreground service that records into the engine's call log, so the order of both shows.
class RecordingForeground final : public ForegroundPlaybackService {
public:
    // The shared list lets the fixture read the calls after the service has been handed to the
    // observer.
    explicit RecordingForeground(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
    QCoro::Task<void> start() override {
        log_->append("foreground.start");
        co_return;
    }
    QCoro::Task<void> stop() override {
        log_->append("foreground.stop");
        co_return;
    }

private:
    std::shared_ptr<QStringList> log_;
};

// Members are initialised in declaration order, so the observer is built last, from the engine,
// session, foreground service and a callback that counts external stops.
struct ObserverFixture {
    std::shared_ptr<RecordingAudioEngine> engine = std::make_shared<RecordingAudioEngine>();
    std::shared_ptr<InterruptingPlaybackSession> session = std::make_shared<InterruptingPlaybackSession>();
    std::shared_ptr<QStringList> foregroundLog = std::make_shared<QStringList>();
    std::shared_ptr<RecordingForeground> foreground = std::make_shared<RecordingForeground>(foregroundLog);
    int externalStops = 0;
    std::unique_ptr<AudioLifecycleObserver> observer = std::make_unique<AudioLifecycleObserver>(
        engine, session, foreground, [this] { ++externalStops; });
};

TEST(AudioLifecycleObserver, InterruptionStopsEngineThenForegroundThenCountsOnce) {
    // The sink is created before the fixture, so it is in place for every line the observer logs.
    CapturingLogSink logs;
    ObserverFixture f;
    // true marks the start of an interruption. The expectations fix the order: engine stop, then
    // foreground stop, then one external-stop count.
    f.session->interrupt(true);
    EXPECT_EQ(f.engine->calls(), QStringList{"stop"});
    EXPECT_EQ(*f.foregroundLog, QStringList{"foreground.stop"});
    EXPECT_EQ(f.externalStops, 1);
    EXPECT_TRUE(logs.contains(LogLevel::Info,
                              "Audio interruption began (reason=AudioInterruptionReason.externalInterruption) — stopping playback."));
}

TEST(AudioLifecycleObserver, EveryOneOfAThousandInterruptionsCounts) {
    ObserverFixture f;
    // No debouncing: every repeated start stops the engine and counts again.
    for (int i = 0; i < 1000; ++i) f.session->interrupt(true);
    EXPECT_EQ(f.externalStops, 1000);
    EXPECT_EQ(f.engine->count("stop"), 1000);
}

TEST(AudioLifecycleObserver, InterruptionEndNeverResumes) {
    CapturingLogSink logs;
    ObserverFixture f;
    // false marks the end of an interruption; nothing is resumed and nothing is counted.
    f.session->interrupt(false);
    EXPECT_TRUE(f.engine->calls().isEmpty());
    EXPECT_EQ(f.externalStops, 0);
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Audio interruption ended (reason=AudioInterruptionReason.externalInterruption). "
                                              "Not auto-resuming — user must restart manually."));
}

TEST(AudioLifecycleObserver, FailedStopIsOneWarningAndNoCount) {
    CapturingLogSink logs;
    ObserverFixture f;
    // When the engine stop fails, the foreground service is left running and no external stop is
    // counted.
    f.engine->fail("stop", "device busy");
    f.session->interrupt(true);
    EXPECT_EQ(f.externalStops, 0);
    EXPECT_TRUE(f.foregroundLog->isEmpty());
    EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to stop audio engine."), 1);
}

TEST(AudioLifecycleObserver, DetachedThenDestroyedDisposesTwiceWithoutError) {
    CapturingLogSink logs;
    ObserverFixture f;
    // Dispose fails on detach and succeeds on destruction, and both still stop the foreground
    // service.
    f.engine->fail("dispose", "already gone");
    f.observer->handleDetached();
    f.engine->clearFailure("dispose");
    f.observer.reset();
    EXPECT_EQ(f.engine->count("dispose"), 2);
    EXPECT_EQ(*f.foregroundLog, (QStringList{"foreground.stop", "foreground.stop"}));
    EXPECT_EQ(logs.count(LogLevel::Info, "Desktop app detached — disposing audio engine."), 1);
    EXPECT_EQ(logs.count(LogLevel::Info, "App shutting down — disposing audio engine."), 2);
    EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to dispose audio engine."), 1);
    // Gone observers are not reached by the session any more.
    EXPECT_FALSE(f.session->hasOnInterruption());
}

TEST(AudioLifecycleObserver, ReplacedSessionTakesTheHandlerAlong) {
    ObserverFixture f;
    auto second = std::make_shared<InterruptingPlaybackSession>();
    // setSession moves the handler, so the old session loses it and only the new one reaches the
    // counter.
    f.observer->setSession(second);
    f.session->interrupt(true);
    EXPECT_EQ(f.externalStops, 0);
    EXPECT_FALSE(f.session->hasOnInterruption());
    second->interrupt(true);
    EXPECT_EQ(f.externalStops, 1);
}

TEST(AudioLifecycleObserver, EnsureInterruptionHandlerReinstallsWhatADisposeCleared) {
    ObserverFixture f;
    f.session->setOnInterruption({});  // the engine's dispose clears it on a device restart
    f.session->interrupt(true);
    EXPECT_EQ(f.externalStops, 0);
    // ensureInterruptionHandler puts the handler back on the current session after something has
    // cleared it.
    f.observer->ensureInterruptionHandler();
    f.session->interrupt(true);
    EXPECT_EQ(f.externalStops, 1);
}

}  // namespace
}  // namespace orvanta
