#pragma once

#include "core/widgets/frame_ticker.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace orvanta {

// The tempo read-out's pulse, as the base of its QML item: `pulse()` (called through the item's
// id on every beat) runs the progress from 0 to 1 over 150 ms and back over 150 ms; a pulse while
// one runs starts again from 0. Scale and glow follow through the exponential ease-out. A frame
// ticker runs through a run of pulses, so a pulse only notes its time.
class OVBpmDisplayState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double glow READ glow NOTIFY progressChanged)
    Q_PROPERTY(double pulseScale READ pulseScale NOTIFY progressChanged)

public:
    static constexpr std::chrono::milliseconds halfPulse{150};

    explicit OVBpmDisplayState(QQuickItem* parent = nullptr);

    double progress() const { return progress_; }
    double glow() const;
    double pulseScale() const;

    Q_INVOKABLE void pulse();

signals:
    void progressChanged();

private:
    void setProgress(double progress);

    double progress_ = 0;
    int pulsedAt_ = 0;  // ticker time
    FrameTicker swell_;
};

}  // namespace orvanta
