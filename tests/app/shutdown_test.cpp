/*
 * Tests the shutdown coordinator against the test registry. handle("shutdown") disposes the audio
 * engine, flushes pending mixer saves and preferences, closes the database and logs the received
 * and complete lines on DesktopMain, while other method names do nothing. requestShutdownAndExit
 * answers every request but records exit code 0 only once. A 10 s watchdog on the scheduler exits
 * with 1 when a flush hangs. Failures in dispose or in writing preferences are logged and do not
 * stop the shutdown.
 */
#include "app/shutdown_coordinator.h"

#include "app/audio_init.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/library_entries.h"
#include "app/state/shutdown_flushes.h"
#include "core/db/song_dao.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QJsonDocument>
#include <QJsonObject>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::awaitTask;
using testing::TestAppRegistry;

const QString received = "Received shutdown signal — disposing resources.";
const QString complete = "Shutdown complete.";

// Keeps only DesktopMain messages, in log order.
QStringList frameLines(const CapturingLogSink& logs) {
    QStringList lines;
    for (const auto& record : logs.records())
        if (record.loggerName == "DesktopMain") lines.append(record.message);
    return lines;
}

// A missing or unreadable file gives an empty object, so lookups read as 0 instead of failing.
QJsonObject preferencesOnDisk(const TestAppRegistry& app) {
    QFile file(app.preferencesFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(Shutdown, DisposesTheEngineEvenWhenNothingHadReadItAndAnswers) {
    CapturingLogSink logs;
    TestAppRegistry app;
    auto& shutdown = app.registry().read(shutdownCoordinatorProvider);
    // The engine is disposed even though audio init was never read, and dispose is its only call.
    awaitTask(shutdown.handle("shutdown"));
    EXPECT_EQ(app.engine->calls(), QStringList{"dispose"});
    EXPECT_EQ(frameLines(logs), (QStringList{received, complete}));
    // Nothing had used them, so nothing opened them just to close them.
    EXPECT_EQ(app.registry().ifBuilt(appDatabaseProvider), nullptr);
    EXPECT_EQ(app.registry().ifBuilt(preferencesStoreProvider), nullptr);
}

TEST(Shutdown, OtherMethodsChangeNothing) {
    CapturingLogSink logs;
    TestAppRegistry app;
    // "restart" is not a shutdown, so the engine is not called and no DesktopMain line appears.
    awaitTask(app.registry().read(shutdownCoordinatorProvider).handle("restart"));
    EXPECT_TRUE(app.engine->calls().isEmpty());
    EXPECT_TRUE(frameLines(logs).isEmpty());
}

TEST(Shutdown, FailedDisposeIsFineAndTheShutdownStillCompletes) {
    CapturingLogSink logs;
    Logging::setRootLevel(LogLevel::Fine);
    TestAppRegistry app;
    // A failing dispose is only logged at FINE with its error text, and the complete line still
    // follows.
    app.engine->fail("dispose", "driver hung up");
    awaitTask(app.registry().read(shutdownCoordinatorProvider).handle("shutdown"));
    Logging::setRootLevel(LogLevel::Info);
    EXPECT_TRUE(logs.contains(LogLevel::Fine, "Audio engine dispose during shutdown: driver hung up"));
    EXPECT_EQ(frameLines(logs).last(), complete);
}

TEST(Shutdown, FlushesTheMixerSavesThenThePreferencesAndClosesTheDatabase) {
    TestAppRegistry app;
    auto& mixer = app.registry().read(audioMixerControllerProvider);
    auto& database = app.registry().read(appDatabaseProvider);
    // Thirty quick changes leave saves pending, and the shutdown must wait for them so the file
    // holds the last value, 30.
    for (int percent = 1; percent <= 30; ++percent) mixer.setSongVolumePercent(percent);
    awaitTask(app.registry().read(shutdownCoordinatorProvider).handle("shutdown"));
    EXPECT_FALSE(mixer.hasPendingSaves());
    EXPECT_EQ(preferencesOnDisk(app).value("mixer_song_volume").toInt(), 30);
    EXPECT_TRUE(database.isClosed());
}

// A flush that hangs until the test lets it go, so its task does not outlive the test.
QCoro::Task<void> heldUntil(QFuture<void> released) {
    co_await released;
}

TEST(Shutdown, RequestsAreAllAnsweredAndTheProcessExitsOnce) {
    struct Case {
        const char* name;
        int requests;
        int initializeDelay;  // the audio start-up still runs when the requests arrive
    };
    // In the third case initialize is held for 300 ms, so both requests arrive while audio
    // start-up is still loading.
    for (const Case c : {Case{"one", 1, 0}, Case{"five at once", 5, 0}, Case{"during start-up", 2, 300}}) {
        SCOPED_TRACE(c.name);
        CapturingLogSink logs;
        TestAppRegistry app;
        app.engine->delay("initialize", c.initializeDelay);
        auto& init = app.registry().read(audioInitProvider);
        auto& shutdown = app.registry().read(shutdownCoordinatorProvider);
        // Every request is answered, logs complete and disposes the engine, but exit code 0 is
        // recorded once.
        for (int i = 0; i < c.requests; ++i) shutdown.requestShutdownAndExit();
        app.scheduler->advance(std::chrono::milliseconds(c.initializeDelay));
        ASSERT_TRUE(testing::runLoopUntil([&] { return shutdown.answeredCount() == c.requests; }));
        EXPECT_EQ(*app.exitCodes, std::vector<int>{0});
        EXPECT_EQ(logs.count(LogLevel::Info, complete), c.requests);
        EXPECT_EQ(app.engine->count("dispose"), c.requests);
        // Start-up ran to the end rather than being left loading.
        EXPECT_FALSE(init.loading());
        // A request after the exit runs in full but exits no second time.
        shutdown.requestShutdownAndExit();
        ASSERT_TRUE(testing::runLoopUntil([&] { return shutdown.answeredCount() == c.requests + 1; }));
        EXPECT_EQ(*app.exitCodes, std::vector<int>{0});
    }
}

TEST(Shutdown, UnansweredAfterTenSecondsExitsWithOne) {
    CapturingLogSink logs;
    TestAppRegistry app;
    QPromise<void> stuck;
    stuck.start();
    // Adds a flush that waits on an unfinished promise, so the shutdown cannot finish by itself.
    app.registry().read(shutdownFlushesProvider).add("stuck", [&stuck] { return heldUntil(stuck.future()); });
    auto& shutdown = app.registry().read(shutdownCoordinatorProvider);
    shutdown.requestShutdownAndExit();
    // At 9999 ms nothing has exited yet. The next millisecond reaches 10 s, and the watchdog
    // records code 1 with one severe line and no complete line.
    app.scheduler->advance(std::chrono::milliseconds(9999));
    EXPECT_TRUE(app.exitCodes->empty());
    app.scheduler->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(*app.exitCodes, std::vector<int>{1});
    EXPECT_EQ(logs.count(LogLevel::Severe, "Shutdown did not complete in 10 s."), 1);
    EXPECT_EQ(logs.count(LogLevel::Info, complete), 0);
    // Releasing the flush lets the request be answered late, yet the exit list stays {1}.
    stuck.finish();
    ASSERT_TRUE(testing::runLoopUntil([&] { return shutdown.answeredCount() == 1; }));
    EXPECT_EQ(*app.exitCodes, std::vector<int>{1});
}

TEST(Shutdown, UnwritableFoldersAreLoggedAndTheExitStaysBounded) {
    CapturingLogSink logs;
    testing::TempDir readOnly;
    const QString blocked = QDir(readOnly.path()).filePath("blocked");
    // Every write through the store then fails, both the mixer's saves and the shutdown's
    // preferences save.
    QFile(blocked).open(QIODevice::WriteOnly);  // a file where the store wants a folder
    TestAppRegistry app(AppVariant::desktop, [&](RegistryOverrides& o) {
        o.build(preferencesStoreProvider, [blocked](Registry&) { return std::make_shared<JsonPreferencesStore>(blocked); });
    });
    auto& mixer = app.registry().read(audioMixerControllerProvider);
    mixer.setCueVolumePercent(12);
    auto& shutdown = app.registry().read(shutdownCoordinatorProvider);
    shutdown.requestShutdownAndExit();
    ASSERT_TRUE(testing::runLoopUntil([&] { return shutdown.answeredCount() == 1; }));
    EXPECT_EQ(*app.exitCodes, std::vector<int>{0});
    // The mixer save can fail more than once, hence at least one warning. The shutdown's own
    // warning appears exactly once, and the exit code is still 0.
    EXPECT_GE(logs.count(LogLevel::Warning, "Failed to persist mixer settings."), 1);
    EXPECT_EQ(logs.count(LogLevel::Warning, "Failed to save preferences during shutdown."), 1);
    EXPECT_EQ(logs.count(LogLevel::Info, complete), 1);
}

}  // namespace
}  // namespace orvanta
