/*
 * Tests that SystemAudioPlaybackSession gets its operating-system session through a factory,
 * forwards configuration and activation to it, and turns that session's interruption stream into a
 * callback. The fake OS session records configure and setActive calls and owns a stream
 * controller, so the test can emit interruptions and see the callback run at once. The fixture
 * counts factory calls and collects each callback as a (began, reason) pair. A default-constructed
 * session is the desktop case: no callback ever fires.
 */
#include "core/audio/system_audio_playback_session.h"
#include "core/logging/logger.h"
#include "support/await_task.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::testing::awaitTask;

namespace {

// An operating-system session whose interruptions the test emits.
class FakeOsAudioSession final : public OsAudioSession {
public:
    QCoro::Task<void> configureForMusicPlayback() override {
        ++configureCount;
        co_return;
    }
    QCoro::Task<void> setActive(bool active) override {
        activeCalls.push_back(active);
        co_return;
    }
    Stream<OsAudioSessionInterruption> interruptions() override { return events.stream(); }

    int configureCount = 0;
    std::vector<bool> activeCalls;
    // The test pushes interruptions in here, and listenerCount shows how many subscriptions the
    // session holds.
    StreamController<OsAudioSessionInterruption> events;
};

struct SessionFixture {
    std::shared_ptr<FakeOsAudioSession> os = std::make_shared<FakeOsAudioSession>();
    int obtained = 0;
    // os and obtained are declared before session, so they are initialised before the factory can
    // run. The lambda captures this, so the fixture must not be copied or moved.
    SystemAudioPlaybackSession session{[this] {
        ++obtained;
        return os;
    }};
    std::vector<std::pair<bool, AudioInterruptionReason>> calls;
    // listen is kept apart from construction so each test chooses whether and when a callback is
    // installed.
    void listen() {
        session.setOnInterruption([this](bool began, AudioInterruptionReason reason) { calls.emplace_back(began, reason); });
    }
};

}  // namespace

TEST(SystemAudioPlaybackSession, ObtainsTheOsSessionOnceAndForwardsActivation) {
    SessionFixture f;
    awaitTask(f.session.activate());
    awaitTask(f.session.configureForPlayback());
    awaitTask(f.session.deactivate());
    // activate, configure and deactivate all reuse one OS session, so the factory runs once in
    // total.
    EXPECT_EQ(f.obtained, 1);
    EXPECT_EQ(f.os->configureCount, 1);
    EXPECT_EQ(f.os->activeCalls, (std::vector<bool>{true, false}));
}

TEST(SystemAudioPlaybackSession, ReportsEachInterruptionOnceAsBeganEvenAfterConfiguringTwice) {
    SessionFixture f;
    f.listen();
    awaitTask(f.session.configureForPlayback());
    awaitTask(f.session.configureForPlayback());
    // A second configureForPlayback must not subscribe again, or each event would reach the
    // callback twice.
    EXPECT_EQ(f.os->events.listenerCount(), 1u);

    CapturingLogSink logs;
    // An OS event of type "ended" is still reported as began=true with the external-interruption
    // reason, and the log line keeps the raw type.
    f.os->events.add({QStringLiteral("ended")});
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_TRUE(f.calls[0].first);
    EXPECT_EQ(f.calls[0].second, AudioInterruptionReason::externalInterruption);
    EXPECT_EQ(logs.lines(), QStringList{"INFO [SystemAudioPlaybackSession] Audio interruption: began=true, "
                                        "reason=AudioInterruptionReason.externalInterruption (type=ended)"});
}

TEST(SystemAudioPlaybackSession, InterruptionWithoutCallbackIsIgnoredSilently) {
    SessionFixture f;
    awaitTask(f.session.configureForPlayback());
    f.listen();
    // Setting an empty callback clears it. A later event then gives neither a call nor a log
    // record.
    f.session.setOnInterruption({});
    EXPECT_FALSE(f.session.hasOnInterruption());
    CapturingLogSink logs;
    f.os->events.add({QStringLiteral("began")});
    EXPECT_TRUE(f.calls.empty());
    EXPECT_TRUE(logs.records().empty());
}

TEST(SystemAudioPlaybackSession, DesktopSessionNeedsNothingAndNeverInterrupts) {
    SystemAudioPlaybackSession session;
    bool called = false;
    session.setOnInterruption([&](bool, AudioInterruptionReason) { called = true; });
    awaitTask(session.configureForPlayback());
    awaitTask(session.activate());
    awaitTask(session.deactivate());
    EXPECT_FALSE(called);
    // enumText prefixes the type name, which is the form the interruption log line above uses.
    EXPECT_EQ(enumText(AudioInterruptionReason::externalInterruption),
              QStringLiteral("AudioInterruptionReason.externalInterruption"));
}
