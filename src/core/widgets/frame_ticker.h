#pragma once

#include <QAbstractAnimation>

#include <functional>

namespace orvanta {

// Calls a function on every tick of the frame clock the QML animations run on, from start() until
// stop(). Starting or stopping any animation brings every running one up to date at once, so a
// control that is lit on every beat keeps one ticker running through the beats and works out its
// values from the time since it was lit, instead of restarting an animation each time.
class FrameTicker final : public QAbstractAnimation {
public:
    explicit FrameTicker(std::function<void()> onTick, QObject* parent = nullptr)
        : QAbstractAnimation(parent), onTick_(std::move(onTick)) {}

    int duration() const override { return -1; }  // until stopped

protected:
    void updateCurrentTime(int) override { onTick_(); }

private:
    std::function<void()> onTick_;
};

}  // namespace orvanta
