#include "core/click/precision_pulse_port.h"

#include <QCoreApplication>

#include <array>
#include <cstddef>
#include <mutex>
#include <new>

namespace orvanta {

namespace {

QEvent::Type pulseEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Qt deletes a posted event once it is delivered. A pulse event's memory comes from a fixed,
// process-wide set of slots and goes back there on delete, so a steady click allocates no heap
// memory for its messages; only when every slot is taken (many tasks pending at once) does an
// event come from the heap.
class PulseEventSlots {
public:
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kSlotSize = 64;

    static PulseEventSlots& instance() {
        static PulseEventSlots pool;
        return pool;
    }

    void* take(std::size_t size) {
        if (size <= kSlotSize) {
            std::lock_guard lock(mutex_);
            if (freeCount_ > 0) return storage_[free_[--freeCount_]].bytes;
        }
        return ::operator new(size);
    }

    void give(void* memory) noexcept {
        const auto* bytes = static_cast<const unsigned char*>(memory);
        const auto* first = storage_.front().bytes;
        const auto* end = first + sizeof(storage_);
        if (bytes < first || bytes >= end) {
            ::operator delete(memory);
            return;
        }
        std::lock_guard lock(mutex_);
        free_[freeCount_++] = static_cast<std::size_t>(bytes - first) / sizeof(Slot);
    }

private:
    struct Slot {
        alignas(std::max_align_t) unsigned char bytes[kSlotSize];
    };

    PulseEventSlots() {
        for (std::size_t i = 0; i < kSlots; ++i) free_[i] = kSlots - 1 - i;
    }

    std::mutex mutex_;
    std::array<Slot, kSlots> storage_{};
    std::array<std::size_t, kSlots> free_{};
    std::size_t freeCount_ = kSlots;
};

class PrecisionPulseEvent final : public QEvent {
public:
    explicit PrecisionPulseEvent(std::uint64_t taskId) : QEvent(pulseEventType()), taskId(taskId) {}

    static void* operator new(std::size_t size) { return PulseEventSlots::instance().take(size); }
    static void operator delete(void* memory) noexcept { PulseEventSlots::instance().give(memory); }

    const std::uint64_t taskId;
};

static_assert(sizeof(PrecisionPulseEvent) <= PulseEventSlots::kSlotSize);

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
