#pragma once

#include <QObject>

#include <memory>

namespace orvanta::testing {

class SteppedAnimationDriver;

// Qt Quick's animations on a clock the test moves: between freeze() and release() every animation
// of this thread stands where it is and moves only by advance(ms), so a screenshot shows the same
// frame on every run (a looping background, a fading dot, a swelling glow). QML tests get it as
// the singleton AnimationClock. Only where the render loop drives no animations itself (the
// software and the basic render loop; QSG_RENDER_LOOP=basic under GL):
//
//   AnimationClock.freeze(); ...; AnimationClock.advance(100); grabImage(page); AnimationClock.release()
class AnimationClock : public QObject {
    Q_OBJECT
public:
    AnimationClock();
    ~AnimationClock() override;

    Q_INVOKABLE void freeze();
    Q_INVOKABLE void advance(int milliseconds);
    Q_INVOKABLE void release();

private:
    std::unique_ptr<SteppedAnimationDriver> driver_;
};

}  // namespace orvanta::testing
