#pragma once

#include <QAbstractAnimation>

#include <functional>

namespace orvanta {

// Calls a function with currentTime() on every tick of the frame clock the QML animations run on,
// from start() until stop(). Starting or stopping any animation brings every running one up to
// date at once, so a control that is lit on every beat keeps one ticker running through the beats
// and works out its values from the ticker time since it was lit, instead of restarting an
// animation each time. Ticker time is animation time: it moves when Qt Quick's animations move
// (by the window's frames, or a test's stepped clock) and, read between ticks, stands at the last
// tick, which is where an animation started then would count from.
class FrameTicker final : public QAbstractAnimation {
public:
    explicit FrameTicker(std::function<void(int now)> onTick, QObject* parent = nullptr)
        : QAbstractAnimation(parent), onTick_(std::move(onTick)) {}

    int duration() const override { return -1; }  // until stopped

protected:
    void updateCurrentTime(int now) override { onTick_(now); }

private:
    std::function<void(int now)> onTick_;
};

}  // namespace orvanta
