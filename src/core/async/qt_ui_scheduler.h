#pragma once

#include "core/async/ui_scheduler.h"

#include <QElapsedTimer>
#include <QObject>

namespace orvanta {

// UI-loop timers on precise Qt timers. Callbacks are guarded: an exception is logged as an
// unhandled async error and never reaches the event loop. Timers pending when the scheduler is
// destroyed never run.
class QtUiScheduler final : public UiScheduler {
public:
    QtUiScheduler();
    ~QtUiScheduler() override;

    std::chrono::milliseconds now() const override;
    std::shared_ptr<UiTimer> schedule(std::chrono::milliseconds delay,
                                      std::function<void()> callback) override;

private:
    QObject context_;
    QElapsedTimer clock_;
};

}  // namespace orvanta
