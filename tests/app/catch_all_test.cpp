/*
 * Tests the catch-all error reporting. An exception escaping a guarded coroutine, a Qt event
 * handler or QML code must each become a SEVERE record on a fixed logger name (Async,
 * PlatformDispatcher or UiToolkit), and the event loop must keep running afterwards. loopStillRuns
 * is the shared check for that last point. A separate test redirects standard error at the
 * file-descriptor level to verify that configuring app logging twice neither duplicates output nor
 * prints FINE records.
 */
#include "app/app_logging.h"
#include "app/app_qml.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/app/test_app_registry.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::runLoopFor;

// The loop goes on after each error: a timer queued behind it still fires.
bool loopStillRuns() {
    bool fired = false;
    // A zero-delay timer fires only if the loop keeps dispatching. Waiting up to one second for it
    // tells a stopped loop from a slow one.
    QTimer::singleShot(0, [&] { fired = true; });
    return testing::runLoopUntil([&] { return fired; }, std::chrono::milliseconds(1000));
}

// Returns the first record that matches both the level and the logger, or null. The pointer refers
// into records, so that vector must outlive its use.
const LogRecord* findRecord(const std::vector<LogRecord>& records, LogLevel level, const QString& logger) {
    for (const auto& r : records)
        if (r.level == level && r.loggerName == logger) return &r;
    return nullptr;
}

QCoro::Task<void> failingTask() {
    // The sleep makes the throw happen later, inside the event loop, instead of during the
    // spawnGuarded call.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw StateError("lost in the background");
}

TEST(CatchAll, ErrorEscapingATaskIsSevereOnAsync) {
    CapturingLogSink logs;
    spawnGuarded(failingTask());
    runLoopFor(std::chrono::milliseconds(20));
    const auto records = logs.records();
    const auto* record = findRecord(records, LogLevel::Severe, "Async");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->message, "Unhandled async error.");
    EXPECT_EQ(record->error, "lost in the background");
    EXPECT_TRUE(record->stackTrace.has_value());
    EXPECT_TRUE(loopStillRuns());
}

class ThrowingReceiver final : public QObject {
protected:
    bool event(QEvent* event) override {
        // The User event throws out of event(), and every other event goes to the base class.
        if (event->type() == QEvent::User) throw IoError("handler blew up");
        return QObject::event(event);
    }
};

TEST(CatchAll, ErrorEscapingAnEventHandlerIsSevereOnPlatformDispatcher) {
    CapturingLogSink logs;
    ThrowingReceiver receiver;
    // Posting rather than sending leaves delivery to the loop, so the exception passes through the
    // dispatcher and not through the test.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    runLoopFor(std::chrono::milliseconds(20));
    const auto records = logs.records();
    const auto* record = findRecord(records, LogLevel::Severe, "PlatformDispatcher");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->message, "Unhandled platform error.");
    EXPECT_EQ(record->error, "handler blew up");
    EXPECT_TRUE(loopStillRuns());
}

TEST(CatchAll, QmlErrorsAreSevereOnUiToolkitAndRejectedPromisesOnAsync) {
    CapturingLogSink logs;
    testing::TestAppRegistry app;
    QQmlEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    // The handler is installed before the component is created, so the error from onCompleted
    // reaches it.
    installUiToolkitErrorHandler(engine);
    App::attach(engine, app.registry());
    QQmlComponent component(&engine);
    // The rejected promise goes through App.reportUnhandledError, which is expected on Async as
    // "Error: promise lost". The undefined call then throws and is expected on UiToolkit.
    component.setData(R"(
        import QtQuick
        import Orvanta.App
        QtObject {
            Component.onCompleted: {
                Promise.reject(new Error("promise lost")).catch(error => App.reportUnhandledError(error))
                undefinedFunction()
            }
        })",
                      QUrl("file:///catch_all_test.qml"));
    std::unique_ptr<QObject> object(component.create());
    // A null object means the QML could not be created, and the error string says why.
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    runLoopFor(std::chrono::milliseconds(20));
    const auto records = logs.records();
    const auto* toolkit = findRecord(records, LogLevel::Severe, "UiToolkit");
    ASSERT_NE(toolkit, nullptr);
    EXPECT_TRUE(toolkit->message.contains("undefinedFunction")) << toolkit->message.toStdString();
    const auto* async = findRecord(records, LogLevel::Severe, "Async");
    ASSERT_NE(async, nullptr);
    EXPECT_EQ(async->message, "Unhandled async error.");
    EXPECT_EQ(async->error, "Error: promise lost");
    EXPECT_TRUE(loopStillRuns());
}

// What reaches standard error while fn runs.
QString stderrOf(const std::function<void()>& fn) {
    testing::TempDir dir;
    const QByteArray path = dir.filePath("stderr.txt").toLocal8Bit();
    // Flushes stdio first so earlier buffered output stays out of the file. It then saves
    // descriptor 2, points it at a temporary file while fn runs, and restores it afterwards.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* file = std::fopen(path.constData(), "w");
    dup2(fileno(file), STDERR_FILENO);
    fn();
    // This flush pushes whatever fn buffered into the file before descriptor 2 is put back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(file);
    QFile read(QString::fromLocal8Bit(path));
    read.open(QIODevice::ReadOnly);
    return QString::fromUtf8(read.readAll());
}

TEST(AppLogging, ConfiguredTwicePrintsEachRecordOnceAndDropsFine) {
    const QString printed = stderrOf([] {
        initializeAppLogging();
        // A second initialisation must not add another output, otherwise every record would print
        // twice.
        initializeAppLogging();
        const Logger log("AudioMixerController");
        // The FINE line is dropped, so only the WARNING is printed, with its error indented on the
        // next line.
        log.fine("Update check failed: offline");
        log.warning("Failed to persist mixer settings.", IoError("disk full"));
    });
    EXPECT_EQ(printed, "WARNING [AudioMixerController] Failed to persist mixer settings.\n  Error: disk full\n");
}

}  // namespace
}  // namespace orvanta
