#include "core/click/precision_pulse_port.h"

#include <QCoreApplication>

namespace orvanta {

namespace {

QEvent::Type pulseEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class PrecisionPulseEvent final : public QEvent {
public:
    explicit PrecisionPulseEvent(std::uint64_t taskId) : QEvent(pulseEventType()), taskId(taskId) {}
    const std::uint64_t taskId;
};

}  // namespace

std::unique_ptr<QEvent> PrecisionPulsePort::makeMessage() const { return std::make_unique<PrecisionPulseEvent>(taskId_); }

void PrecisionPulsePort::post(std::unique_ptr<QEvent> message) const {
    // High priority puts a pulse ahead of ordinary posted events that are already waiting.
    QCoreApplication::postEvent(receiver_, message.release(), Qt::HighEventPriority);
}

std::optional<std::uint64_t> PrecisionPulsePort::taskIdOf(const QEvent& event) {
    if (event.type() != pulseEventType()) return std::nullopt;
    return static_cast<const PrecisionPulseEvent&>(event).taskId;
}

}  // namespace orvanta
