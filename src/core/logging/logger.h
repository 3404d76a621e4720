#pragma once

#include "core/logging/stack_trace.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvanta {

// Numeric levels; the root level filters records below it.
enum class LogLevel : int { Fine = 500, Info = 800, Warning = 900, Severe = 1000 };

QString logLevelName(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    QString loggerName;
    QString message;
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    QDateTime time;

    // "<LEVEL> [<logger>] <message>", then "\n  Error: <error>" and the stack trace on a line of its own.
    QString formatted() const;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// Prints formatted records to standard error.
class ConsoleLogSink final : public LogSink {
public:
    void write(const LogRecord& record) override;
};

// The process-wide dispatch of records to sinks. Safe to use from any thread
// except the audio callback, which never logs.
class Logging {
public:
    static void setRootLevel(LogLevel level);
    static LogLevel rootLevel();
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    // Replaces every sink (start-up configuration installs exactly one console sink).
    static void setSinks(std::vector<std::shared_ptr<LogSink>> sinks);
    static void dispatch(const LogRecord& record);
};

// A named logger, one per class or area.
class Logger {
public:
    explicit Logger(QString name) : name_(std::move(name)) {}
    const QString& name() const noexcept { return name_; }

    void log(LogLevel level, const QString& message, const std::optional<QString>& error = std::nullopt,
             const std::optional<StackTrace>& stackTrace = std::nullopt) const;

    void fine(const QString& message) const { log(LogLevel::Fine, message); }
    void info(const QString& message) const { log(LogLevel::Info, message); }
    void warning(const QString& message) const { log(LogLevel::Warning, message); }
    void severe(const QString& message) const { log(LogLevel::Severe, message); }

    void fine(const QString& message, const std::exception& error) const;
    void info(const QString& message, const std::exception& error) const;
    void warning(const QString& message, const std::exception& error) const;
    void severe(const QString& message, const std::exception& error) const;
    void fine(const QString& message, const std::exception_ptr& error) const;
    void warning(const QString& message, const std::exception_ptr& error) const;
    void severe(const QString& message, const std::exception_ptr& error) const;

    bool isLoggable(LogLevel level) const;

private:
    QString name_;
};

// Records every record while it is alive; for tests.
class CapturingLogSink final : public LogSink {
public:
    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void write(const LogRecord& record) override;
    std::vector<LogRecord> records() const;
    // Formatted records without their stack traces, in order.
    QStringList lines() const;
    bool contains(LogLevel level, const QString& message) const;
    int count(LogLevel level, const QString& message) const;
    void clear();

private:
    struct Forwarder;
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    std::shared_ptr<Forwarder> forwarder_;
};

}  // namespace orvanta
