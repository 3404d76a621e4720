#pragma once

#include "features/shell/edge_glow.h"
#include "features/shell/splash_sequence.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta {

// The splash's sequence for QML: the values of the current frame, refreshed by tick() from the
// item's frame loop. The sequence starts with start() (the splash's first frame on the screen, so
// the fade-in is seen from its beginning) and ends quietly with the object.
class SplashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(bool started READ started NOTIFY phaseChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool childInteractive READ childInteractive NOTIFY phaseChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY phaseChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY phaseChanged)
    Q_PROPERTY(double logoOpacity READ logoOpacity NOTIFY frameChanged)
    Q_PROPERTY(double pulseScale READ pulseScale NOTIFY frameChanged)
    Q_PROPERTY(double crossFade READ crossFade NOTIFY frameChanged)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY frameChanged)
    Q_PROPERTY(double bandDepth READ bandDepth NOTIFY frameChanged)
    Q_PROPERTY(double cornerSize READ cornerSize NOTIFY frameChanged)

public:
    explicit SplashController(QObject* parent = nullptr);
    ~SplashController() override;

    // Starts the sequence on the scheduler's clock; later calls do nothing.
    Q_INVOKABLE void start();
    bool started() const { return sequence_ != nullptr; }

    bool ready() const { return ready_; }
    void setReady(bool ready);
    QString phase() const;
    bool childInteractive() const { return sequence_ && sequence_->childInteractive(); }
    bool revealed() const { return sequence_ && sequence_->phase() == SplashSequence::Phase::revealed; }
    // Whether frames still change: false once revealed, and while pulsing nothing else moves.
    bool animating() const { return sequence_ && !revealed(); }

    double logoOpacity() const { return frame_.logoOpacity; }
    double pulseScale() const { return frame_.pulseScale; }
    double crossFade() const { return frame_.crossFade; }
    double glowOpacity() const { return frame_.glow.opacity; }
    double bandDepth() const { return frame_.glow.bandDepth; }
    double cornerSize() const { return frame_.glow.cornerSize; }

    // Takes the values of the sequence at the scheduler's current time.
    Q_INVOKABLE void tick();

signals:
    void readyChanged();
    void phaseChanged();
    void frameChanged();

private:
    struct Frame {
        double logoOpacity = 0;
        double pulseScale = 1;
        double crossFade = 0;
        EdgeGlow glow = edgeGlow(1.0);
    };

    bool ready_ = false;
    Frame frame_;
    std::unique_ptr<SplashSequence> sequence_;
};

}  // namespace orvanta
