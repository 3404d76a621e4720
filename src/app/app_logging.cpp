/*
 * Configures the process's logging once and sends the QML engine's errors into it; the engine's
 * own printing to standard error is switched off, so the handler below is the only one that prints
 * each error before logging it.
 */
#include "app/app_logging.h"

#include "core/logging/logger.h"
#include "core/logging/stack_trace.h"

#include <QQmlEngine>
#include <QQmlError>

#include <atomic>
#include <memory>

namespace orvanta {

namespace {
const Logger uiToolkitLog(QStringLiteral("UiToolkit"));
}

void initializeAppLogging() {
    static std::atomic<bool> configured{false};
    // exchange returns the previous value, so only the first call, from any thread, goes on to
    // configure.
    if (configured.exchange(true)) return;
    Logging::setRootLevel(LogLevel::Info);
    Logging::setSinks({std::make_shared<ConsoleLogSink>()});
}

void installUiToolkitErrorHandler(QQmlEngine& engine) {
    // We print the toolkit's report ourselves so that it comes before our record.
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors) {
            qWarning().noquote() << error.toString();
            uiToolkitLog.log(LogLevel::Severe, error.description(), error.toString(), StackTrace::capture());
        }
    });
}

}  // namespace orvanta
