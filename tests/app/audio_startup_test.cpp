/*
 * Checks the audio start-up path through the test registry. The engine is initialised first, and
 * only after that is the mixer controller built from saved preferences. A failing initialise ends
 * in the Failed state with one severe log record, and the root controller reacts to either
 * outcome. The root controller tests also count external audio stops and drive the desktop update
 * check, where a scripted check and a recording dialog host stand in for the real ones. Time moves
 * only through app.scheduler->advance, so the engine delays and the update check's 500 ms wait
 * after the first frame are stepped explicitly.
 */
#include "app/audio_init.h"
#include "app/root_controller.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/external_audio_stop_counter.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QFile>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::awaitTask;
using testing::TestAppRegistry;

// Reading the entry builds it and so starts initialisation. It then blocks on whenDone, so callers
// always see a final status rather than the loading phase.
AudioInit& startedAudio(TestAppRegistry& app) {
    auto& init = app.registry().read(audioInitProvider);
    awaitTask(init.whenDone());
    return init;
}

TEST(AudioStartup, InitialisesTheEngineThenLoadsTheMixerSettings) {
    TestAppRegistry app;
    QFile file(app.preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The preferences are written before the registry reads anything, so the mixer controller
    // picks up 50 and 70 when it is built. The other two values in the expected state come out as
    // 80.
    file.write(R"({"mixer_metronome_volume": 50, "mixer_cue_volume": 70})");
    file.close();
    // Holds the fake engine's initialize call for 200 ms of scheduler time, so the read below
    // still sees the loading phase.
    app.engine->delay("initialize", 200);
    auto& init = app.registry().read(audioInitProvider);
    EXPECT_TRUE(init.loading());
    // The mixer is not read before the engine is up.
    EXPECT_EQ(app.registry().ifBuilt(audioMixerControllerProvider), nullptr);
    // Advancing exactly the delay lets initialize complete, and only then is the mixer built.
    app.scheduler->advance(std::chrono::milliseconds(200));
    awaitTask(init.whenDone());
    EXPECT_EQ(init.status(), AudioInit::Status::Ready);
    EXPECT_EQ(app.engine->calls().first(), "initialize");
    // The second engine call carries 0.5, which matches the 50 percent metronome volume from the
    // file (50 / 100 = 0.5). So the loaded settings reach the engine straight after initialize.
    EXPECT_EQ(app.engine->calls().at(1), "setClickChannelVolume accentHigh 0.5");
    EXPECT_EQ(app.registry().read(audioMixerControllerProvider).state(), (AudioMixerState{50, 80, 70, 80}));
}

TEST(AudioStartup, EngineFailureIsSevereAndEndsInTheFailedState) {
    struct Case {
        const char* name;
        bool foreign;
        const char* text;
    };
    // Runs once with the app's own error and once with a foreign failure, and both must surface
    // the same text through errorText and the severe record.
    for (const Case c : {Case{"ours", false, "No audio device."}, Case{"foreign", true, "std failure"}}) {
        SCOPED_TRACE(c.name);
        CapturingLogSink logs;
        TestAppRegistry app;
        if (c.foreign) {
            app.engine->failForeign("initialize", c.text);
        } else {
            app.engine->fail("initialize", c.text);
        }
        auto& init = startedAudio(app);
        EXPECT_EQ(init.status(), AudioInit::Status::Failed);
        EXPECT_EQ(init.errorText(), c.text);
        // Only the first severe record is checked. It must come from the AudioInit logger, carry
        // the failure text as its error and have a stack trace.
        const auto records = logs.records();
        const auto severe = std::find_if(records.begin(), records.end(),
                                         [](const LogRecord& r) { return r.level == LogLevel::Severe; });
        ASSERT_NE(severe, records.end());
        EXPECT_EQ(severe->loggerName, "AudioInit");
        EXPECT_EQ(severe->message, "Audio engine initialization failed.");
        EXPECT_EQ(severe->error, c.text);
        EXPECT_TRUE(severe->stackTrace.has_value());
        // A failed start never builds the mixer controller.
        EXPECT_EQ(app.registry().ifBuilt(audioMixerControllerProvider), nullptr);
    }
}

TEST(RootController, FailedStartUpDropsTheObserverWhichDisposesTheEngine) {
    TestAppRegistry app;
    app.engine->fail("initialize", "No audio device.");
    auto& root = app.registry().read(rootControllerProvider);
    awaitTask(root.audioInit()->whenDone());
    EXPECT_FALSE(root.showsApplication());
    EXPECT_FALSE(root.hasObserver());
    // Dropping the observer after a failed start disposes the engine exactly once, and the
    // session's interruption callback is no longer set.
    EXPECT_EQ(app.engine->count("dispose"), 1);
    EXPECT_FALSE(app.session->hasOnInterruption());
}

TEST(RootController, CountsEachExternalStop) {
    TestAppRegistry app;
    auto& root = app.registry().read(rootControllerProvider);
    awaitTask(root.audioInit()->whenDone());
    EXPECT_TRUE(root.showsApplication());
    auto& counter = app.registry().read(externalAudioStopCounterProvider);
    EXPECT_EQ(counter.value(), 0);
    // Each interrupt(true) raises the counter by one, so three interrupts read as 3, after 0
    // before the first.
    for (int i = 0; i < 3; ++i) app.session->interrupt(true);
    EXPECT_EQ(counter.value(), 3);
}

// An update check whose answer the test scripts.
struct ScriptedCheck final : UpdateCheck {
    // Called on every checkForUpdate. It may return an update, return nothing, or throw, and a
    // throw makes the returned task fail with that exception.
    std::function<std::optional<UpdateInfo>()> answer;
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdate() override { co_return answer(); }
};

// Records each update it is asked to show and finishes at once, so the test can count dialogs and
// compare the shown update.
struct RecordingDialogHost final : UpdateDialogHost {
    std::vector<UpdateInfo> shown;
    QCoro::Task<void> showUpdateDialog(UpdateInfo update) override {
        shown.push_back(update);
        co_return;
    }
};

TEST(RootController, UpdateCheckRunsOncePerProcessOnTheDesktopAfterTheFirstFrame) {
    const UpdateInfo newer{"2.0.0", "Faster.", "https://example.org/setup.exe"};
    struct Case {
        const char* name;
        AppVariant variant;
        std::function<std::optional<UpdateInfo>()> answer;
        bool initFails;
        int checks;
        int dialogs;
        const char* fine;    // FINE message expected, or null
        bool severe;         // "Unhandled async error." expected
    };
    // Each row gives the variant, the scripted answer, whether initialise fails, and the expected
    // checks, dialogs and log lines. Network and format errors are expected at FINE as "Update
    // check failed: <text>", while a StateError is expected to end as an unhandled async error.
    const Case cases[] = {
        {"update", AppVariant::desktop, [&] { return std::optional(newer); }, false, 1, 1, nullptr, false},
        {"none", AppVariant::desktop, [] { return std::optional<UpdateInfo>(); }, false, 1, 0, nullptr, false},
        {"mobile", AppVariant::mobile, [&] { return std::optional(newer); }, false, 0, 0, nullptr, false},
        {"failure screen", AppVariant::desktop, [&] { return std::optional(newer); }, true, 1, 0, nullptr, false},
        {"network", AppVariant::desktop, []() -> std::optional<UpdateInfo> { throw NetworkError("offline"); }, false, 1,
         0, "Update check failed: offline", false},
        {"format", AppVariant::desktop, []() -> std::optional<UpdateInfo> { throw FormatError("bad manifest"); }, false,
         1, 0, "Update check failed: bad manifest", false},
        {"type error", AppVariant::desktop, []() -> std::optional<UpdateInfo> { throw StateError("not a text"); },
         false, 1, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLogSink logs;
        // FINE is enabled before the run so check failures are captured, and it is set back to
        // INFO before the assertions.
        Logging::setRootLevel(LogLevel::Fine);
        int checks = 0;
        auto answer = c.answer;
        TestAppRegistry app(c.variant, [&](RegistryOverrides& o) {
            o.set(updateCheckFactoryProvider, UpdateCheckFactory([&checks, answer](const QString& version) {
                      // The factory receives the running app's version string, which must be 0.1.0
                      // here.
                      EXPECT_EQ(version, "0.1.0");
                      ++checks;
                      auto check = std::make_unique<ScriptedCheck>();
                      check->answer = answer;
                      return check;
                  }));
        });
        if (c.initFails) app.engine->fail("initialize", "No audio device.");
        RecordingDialogHost host;
        auto& root = app.registry().read(rootControllerProvider);
        root.setUpdateDialogHost(&host);
        awaitTask(root.audioInit()->whenDone());
        // Calling firstFrameShown twice must still give at most one check.
        root.firstFrameShown();
        root.firstFrameShown();
        // At 499 ms nothing has been shown, and the next 1 ms step is what triggers the check, so
        // it runs 500 ms after the first frame.
        app.scheduler->advance(std::chrono::milliseconds(499));
        EXPECT_TRUE(host.shown.empty());
        app.scheduler->advance(std::chrono::milliseconds(1));
        Logging::setRootLevel(LogLevel::Info);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(static_cast<int>(host.shown.size()), c.dialogs);
        if (c.dialogs) EXPECT_EQ(host.shown.front(), newer);
        if (c.fine) EXPECT_TRUE(logs.contains(LogLevel::Fine, c.fine));
        EXPECT_EQ(logs.contains(LogLevel::Severe, "Unhandled async error."), c.severe);
    }
}

// The default registry has no update-check override, so a full second after the first frame
// produces no log line containing "Update".
TEST(RootController, WithoutAnUpdateCheckNothingHappensAfterTheFirstFrame) {
    CapturingLogSink logs;
    TestAppRegistry app;
    auto& root = app.registry().read(rootControllerProvider);
    root.firstFrameShown();
    app.scheduler->advance(std::chrono::seconds(1));
    EXPECT_TRUE(logs.lines().filter("Update").isEmpty());
}

}  // namespace
}  // namespace orvanta
