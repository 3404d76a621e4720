#pragma once

#include <QAbstractAnimation>

#include <chrono>
#include <functional>

namespace orvanta {

// An animation of fixed length that hands each tick's time to a function. It runs on the same
// frame clock as the QML animations, but restarting it builds nothing, so a control that restarts
// its animation on every beat stays cheap.
class CallbackAnimation final : public QAbstractAnimation {
public:
    CallbackAnimation(std::chrono::milliseconds duration, std::function<void(std::chrono::milliseconds)> onTime,
                      QObject* parent = nullptr)
        : QAbstractAnimation(parent), duration_(static_cast<int>(duration.count())), onTime_(std::move(onTime)) {}

    int duration() const override { return duration_; }

protected:
    void updateCurrentTime(int currentTime) override { onTime_(std::chrono::milliseconds(currentTime)); }

private:
    int duration_;
    std::function<void(std::chrono::milliseconds)> onTime_;
};

}  // namespace orvanta
