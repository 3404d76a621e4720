/*
 * Gives the application object an event dispatch that cannot be ended by a throwing handler: each
 * event goes through QGuiApplication::notify, and any exception that escapes is logged with its
 * text and a captured stack trace.
 */
#include "app/orvanta_application.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/logging/stack_trace.h"

namespace orvanta {

namespace {
const Logger log(QStringLiteral("PlatformDispatcher"));
}

OrvantaApplication::OrvantaApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

bool OrvantaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        log.log(LogLevel::Severe, QStringLiteral("Unhandled platform error."), errorText(std::current_exception()),
                StackTrace::capture());
        // Reporting the event as handled keeps the event loop running.
        return true;
    }
}

}  // namespace orvanta
