#include "support/qml/animation_clock.h"

#include <QAnimationDriver>

#include <algorithm>

namespace orvanta::testing {

// The time since the driver started, moved only by step(); Qt's animation timer adds it to where
// the animations stood when the driver started.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return now_; }
    void step(int milliseconds) {
        now_ += milliseconds;
        advance();
    }

protected:
    void start() override {
        now_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 now_ = 0;
};

AnimationClock::AnimationClock() = default;
AnimationClock::~AnimationClock() { release(); }

void AnimationClock::freeze() {
    if (driver_) return;
    driver_ = std::make_unique<SteppedAnimationDriver>();
    driver_->install();
}

void AnimationClock::advance(int milliseconds) {
    if (!driver_) return;
    // Frame-sized steps, as a running window would tick.
    constexpr int frame = 16;
    for (int left = milliseconds; left > 0; left -= frame) driver_->step(std::min(frame, left));
}

void AnimationClock::release() {
    if (!driver_) return;
    driver_->uninstall();
    driver_.reset();
}

}  // namespace orvanta::testing
