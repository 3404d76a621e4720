#pragma once

#include "core/widgets/beat_dot.h"
#include "core/widgets/frame_ticker.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace orvanta {

// The beat indicator's state, as the base of its QML item: the drawn dots (at most 32, each a
// BeatDot that joins when created) and `activateBeat`, which the owner calls through the
// indicator's id on every beat. Lighting a dot touches that dot alone; one frame ticker moves
// every fading dot on; the dots are made afresh, unlit and normal, only when the number of dots
// changes.
class OVBeatIndicatorState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int beatCount READ beatCount WRITE setBeatCount NOTIFY beatCountChanged)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY dotCountChanged)
    // The number of dots in each row, top to bottom.
    Q_PROPERTY(QVariantList rowLengths READ rowLengths NOTIFY dotCountChanged)

public:
    explicit OVBeatIndicatorState(QQuickItem* parent = nullptr);

    int beatCount() const { return beatCount_; }
    void setBeatCount(int beatCount);
    int dotCount() const { return dotCount_; }
    QVariantList rowLengths() const;

    // Lights dot beatNumber (1-based) with level (an OVAccent value, a stored name or a letter);
    // any other number is ignored.
    Q_INVOKABLE void activateBeat(int beatNumber, const QVariant& level);
    // Dot index (0-based), or null.
    Q_INVOKABLE orvanta::BeatDot* dot(int index) const;

    void attachDot(int index, BeatDot* dot);
    void detachDot(int index, BeatDot* dot);

signals:
    void beatCountChanged();
    void dotCountChanged();

private:
    int beatCount_ = 0;
    int dotCount_ = 0;
    std::vector<QPointer<BeatDot>> dots_;
    // Runs while any dot fades.
    FrameTicker fades_;
};

}  // namespace orvanta
