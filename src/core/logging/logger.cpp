/*
 * Routes log records from named loggers to a process-wide list of sinks. A Logger drops records
 * below the root level, fills in its name, the error text, an optional stack trace and the time,
 * then hands the record to Logging::dispatch, which copies the sink list under the registry mutex
 * and writes to each sink after releasing it. The registry starts with one console sink at the
 * Info root level. CapturingLogSink registers a forwarding object for its lifetime and keeps
 * records under its own mutex.
 */
#include "core/logging/logger.h"

#include "core/errors/orvanta_error.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace orvanta {
namespace {

struct Registry {
    std::mutex mutex;
    // Shared pointers let dispatch keep a sink alive while writing, even if another thread removes
    // it meanwhile.
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleLogSink>()};
    // Held as an atomic int, so the level is read without taking the mutex.
    std::atomic<int> rootLevel{static_cast<int>(LogLevel::Info)};
};

Registry& registry() {
    // A function-local static is created on first use, so logging works before any configuration.
    static Registry instance;
    return instance;
}

}  // namespace

QString logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Fine: return QStringLiteral("FINE");
        case LogLevel::Info: return QStringLiteral("INFO");
        case LogLevel::Warning: return QStringLiteral("WARNING");
        case LogLevel::Severe: return QStringLiteral("SEVERE");
    }
    // A value outside the four named levels prints as its number, for example 700 gives "700".
    return QString::number(static_cast<int>(level));
}

QString LogRecord::formatted() const {
    QString line = QStringLiteral("%1 [%2] %3").arg(logLevelName(level), loggerName, message);
    if (error) line += QStringLiteral("\n  Error: ") + *error;
    // An empty trace adds nothing, so a failed capture leaves no blank line.
    if (stackTrace && !stackTrace->isEmpty()) line += QLatin1Char('\n') + *stackTrace;
    return line;
}

void ConsoleLogSink::write(const LogRecord& record) {
    const QByteArray text = record.formatted().toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

void Logging::setRootLevel(LogLevel level) { registry().rootLevel = static_cast<int>(level); }

LogLevel Logging::rootLevel() { return static_cast<LogLevel>(registry().rootLevel.load()); }

void Logging::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(registry().mutex);
    registry().sinks.push_back(std::move(sink));
}

void Logging::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(registry().mutex);
    auto& sinks = registry().sinks;
    // Removes every entry equal to the given pointer; a sink that is absent leaves the list
    // unchanged.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Logging::setSinks(std::vector<std::shared_ptr<LogSink>> sinks) {
    std::lock_guard lock(registry().mutex);
    registry().sinks = std::move(sinks);
}

void Logging::dispatch(const LogRecord& record) {
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(registry().mutex);
        sinks = registry().sinks;
    }
    // Writing outside the lock lets a sink log or change the sinks without deadlocking on the
    // non-recursive mutex.
    for (const auto& sink : sinks) sink->write(record);
}

bool Logger::isLoggable(LogLevel level) const {
    // Compares numeric values, so with the root at Info (800), Warning (900) passes and Fine (500)
    // is dropped.
    return static_cast<int>(level) >= static_cast<int>(Logging::rootLevel());
}

void Logger::log(LogLevel level, const QString& message, const std::optional<QString>& error,
                 const std::optional<StackTrace>& stackTrace) const {
    if (!isLoggable(level)) return;
    LogRecord record;
    record.level = level;
    record.loggerName = name_;
    record.message = message;
    record.error = error;
    if (stackTrace) record.stackTrace = stackTrace->text();
    record.time = QDateTime::currentDateTime();
    Logging::dispatch(record);
}

void Logger::fine(const QString& message, const std::exception& error) const {
    log(LogLevel::Fine, message, errorText(error));
}
void Logger::info(const QString& message, const std::exception& error) const {
    log(LogLevel::Info, message, errorText(error));
}
void Logger::warning(const QString& message, const std::exception& error) const {
    log(LogLevel::Warning, message, errorText(error));
}
void Logger::severe(const QString& message, const std::exception& error) const {
    // Skipping two frames drops capture and severe themselves, so the trace starts at severe's
    // caller.
    log(LogLevel::Severe, message, errorText(error), StackTrace::capture(2));
}
void Logger::fine(const QString& message, const std::exception_ptr& error) const {
    log(LogLevel::Fine, message, errorText(error));
}
void Logger::warning(const QString& message, const std::exception_ptr& error) const {
    log(LogLevel::Warning, message, errorText(error));
}
void Logger::severe(const QString& message, const std::exception_ptr& error) const {
    log(LogLevel::Severe, message, errorText(error), StackTrace::capture(2));
}

// The forwarder, not the sink itself, is registered, so the registry holds a shared pointer
// without owning the CapturingLogSink.
struct CapturingLogSink::Forwarder final : LogSink {
    explicit Forwarder(CapturingLogSink* owner) : owner(owner) {}
    void write(const LogRecord& record) override { owner->write(record); }
    CapturingLogSink* owner;
};

CapturingLogSink::CapturingLogSink() : forwarder_(std::make_shared<Forwarder>(this)) {
    Logging::addSink(forwarder_);
}

CapturingLogSink::~CapturingLogSink() { Logging::removeSink(forwarder_); }

void CapturingLogSink::write(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

std::vector<LogRecord> CapturingLogSink::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

QStringList CapturingLogSink::lines() const {
    QStringList out;
    // Each record is a copy, so clearing its stack trace leaves the stored records intact.
    for (auto record : records()) {
        record.stackTrace.reset();
        out << record.formatted();
    }
    return out;
}

int CapturingLogSink::count(LogLevel level, const QString& message) const {
    const auto all = records();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const LogRecord& r) {
        return r.level == level && r.message == message;
    }));
}

bool CapturingLogSink::contains(LogLevel level, const QString& message) const { return count(level, message) > 0; }

void CapturingLogSink::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace orvanta
