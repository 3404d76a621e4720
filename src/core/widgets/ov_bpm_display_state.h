#pragma once

#include "core/widgets/frame_ticker.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace orvanta {

// The tempo read-out's pulse, as the base of its QML item: `pulse()` (called through the item's
// id on every beat) runs the progress from 0 to 1 over 150 ms and back over 150 ms; a pulse while
// one runs starts again from 0. Scale and glow follow through the exponential ease-out and are
// written straight into the item that swells (`swelling`) and the glow (`halo`), so a beat
// evaluates no binding. A frame ticker runs through a run of pulses, so a pulse only notes its time.
class OVBpmDisplayState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double glow READ glow NOTIFY progressChanged)
    Q_PROPERTY(double pulseScale READ pulseScale NOTIFY progressChanged)
    Q_PROPERTY(QQuickItem* swelling READ swelling WRITE setSwelling NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem* halo READ halo WRITE setHalo NOTIFY partsChanged)

public:
    static constexpr std::chrono::milliseconds halfPulse{150};
    static constexpr double haloPeakOpacity = 0.4;

    explicit OVBpmDisplayState(QQuickItem* parent = nullptr);

    double progress() const { return progress_; }
    double glow() const;
    double pulseScale() const;
    QQuickItem* swelling() const { return swelling_; }
    // Gets the pulse's scale.
    void setSwelling(QQuickItem* item);
    QQuickItem* halo() const { return halo_; }
    // Gets the glow's opacity, and is hidden while that is 0.
    void setHalo(QQuickItem* item);

    Q_INVOKABLE void pulse();

signals:
    void progressChanged();
    void partsChanged();

private:
    void setProgress(double progress);
    void applyLook();

    double progress_ = 0;
    QPointer<QQuickItem> swelling_;
    QPointer<QQuickItem> halo_;
    int pulsedAt_ = 0;  // ticker time
    FrameTicker swell_;
};

}  // namespace orvanta
