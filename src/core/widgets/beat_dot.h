#pragma once

#include "core/domain/accent_level.h"

#include <QColor>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace orvanta {

class OVBeatIndicatorState;

// One dot of the beat indicator: the accent level it was last lit with and its fade, which runs
// from 1 back to 0 over 200 ms, linearly, from each lighting, in the indicator's frame ticker time
// (milliseconds). It sizes itself by the level (24 px high, else 20) and works out its colour and
// glow, and writes them straight into the circle (`disc`) and glow (`glow`) items it is given, so a
// beat evaluates no binding. It joins `indicator` as dot `dotIndex` when created.
class BeatDot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/widgets/ov_beat_indicator_state.h")
    Q_PROPERTY(orvanta::OVBeatIndicatorState* indicator READ indicator WRITE setIndicator NOTIFY placeChanged)
    Q_PROPERTY(int dotIndex READ dotIndex WRITE setDotIndex NOTIFY placeChanged)
    Q_PROPERTY(int level READ levelIndex NOTIFY levelChanged)
    Q_PROPERTY(double fade READ fade NOTIFY fadeChanged)
    Q_PROPERTY(QColor fill READ fill NOTIFY fadeChanged)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY fadeChanged)
    Q_PROPERTY(QQuickItem* disc READ disc WRITE setDisc NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem* glow READ glow WRITE setGlow NOTIFY partsChanged)

public:
    static constexpr std::chrono::milliseconds fadeDuration{200};

    explicit BeatDot(QQuickItem* parent = nullptr);
    ~BeatDot() override;

    OVBeatIndicatorState* indicator() const { return indicator_; }
    void setIndicator(OVBeatIndicatorState* indicator);
    int dotIndex() const { return dotIndex_; }
    void setDotIndex(int index);
    QQuickItem* disc() const { return disc_; }
    // Any item with a "color" property; it gets the dot's fill.
    void setDisc(QQuickItem* disc);
    QQuickItem* glow() const { return glow_; }
    // Gets the glow's opacity, and is hidden while that is 0.
    void setGlow(QQuickItem* glow);

    // Stores the level and sets the fade to 1 again, counting from ticker time now; a fade in
    // progress is abandoned.
    void light(AccentLevel level, int now);
    // Moves the fade on to ticker time now; whether it is still above 0.
    bool advanceFade(int now);

    AccentLevel level() const { return level_; }
    int levelIndex() const { return static_cast<int>(level_); }
    double fade() const { return fade_; }
    QColor fill() const;
    // 0.6 x fade for a dot lit high, else none.
    double glowOpacity() const;

signals:
    void placeChanged();
    void levelChanged();
    void fadeChanged();
    void partsChanged();

protected:
    void componentComplete() override;

private:
    void setFade(double fade);
    void applyDiameter();
    void applyLook();

    QPointer<OVBeatIndicatorState> indicator_;
    QPointer<QQuickItem> disc_;
    QMetaProperty discColor_;
    QPointer<QQuickItem> glow_;
    int dotIndex_ = -1;
    AccentLevel level_ = AccentLevel::normal;
    double fade_ = 0;
    int litAt_ = 0;
};

}  // namespace orvanta
