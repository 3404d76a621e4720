#pragma once

#include <QEvent>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvanta {

// Where a timing worker posts the one message of a scheduled task: an event for the scheduler's
// receiver on the UI thread, naming the task. Posting may happen on any thread while the receiver
// lives; the receiver's owner joins every worker before destroying it.
class PrecisionPulsePort {
public:
    PrecisionPulsePort(QObject* receiver, std::uint64_t taskId) : receiver_(receiver), taskId_(taskId) {}

    // The message, made ahead of time on the UI thread, so that at the deadline a worker only posts it
    // (and the message's memory is handed over through the worker's own lock). Its memory comes from a
    // fixed set of reused slots, not from the heap, while no more than 64 messages exist at once.
    std::unique_ptr<QEvent> makeMessage() const;
    // Posts a message made by makeMessage().
    void post(std::unique_ptr<QEvent> message) const;
    void send() const { post(makeMessage()); }
    std::uint64_t taskId() const noexcept { return taskId_; }

    // The task named by an event that send() posted; none for any other event.
    static std::optional<std::uint64_t> taskIdOf(const QEvent& event);

private:
    QObject* receiver_;
    std::uint64_t taskId_;
};

}  // namespace orvanta
