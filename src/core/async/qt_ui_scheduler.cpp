#include "core/async/qt_ui_scheduler.h"

#include "core/async/async_guard.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {

class QtUiTimer final : public UiTimer {
public:
    explicit QtUiTimer(QTimer* timer) : timer_(timer) {}
    void cancel() override {
        // Stopped at once: a deferred delete alone would still let a due timeout through.
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
        }
        timer_ = nullptr;
    }

private:
    QPointer<QTimer> timer_;
};

}  // namespace

QtUiScheduler::QtUiScheduler() { clock_.start(); }

QtUiScheduler::~QtUiScheduler() = default;

std::chrono::milliseconds QtUiScheduler::now() const {
    return std::chrono::milliseconds(clock_.elapsed());
}

std::shared_ptr<UiTimer> QtUiScheduler::schedule(std::chrono::milliseconds delay,
                                                 std::function<void()> callback) {
    // A timer parented to the scheduler dies with it; a zero delay still waits for the loop.
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, callback = std::move(callback)] {
        timer->deleteLater();
        runGuarded(callback);
    });
    timer->start(static_cast<int>(std::clamp<long long>(delay.count(), 0, INT32_MAX)));
    return std::make_shared<QtUiTimer>(timer);
}

}  // namespace orvanta
