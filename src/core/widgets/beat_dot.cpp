/*
 * Drives one dot of the beat indicator. light records the level and restarts the fade, and
 * advanceFade lowers the fade on each ticker tick. Every change of fade or level is pushed
 * straight into the disc's colour property and the glow item. The dot attaches to its indicator
 * once the QML component completes and detaches when destroyed.
 */
#include "core/widgets/beat_dot.h"

#include "core/widgets/beat_indicator_layout.h"
#include "core/widgets/ov_shadow.h"
#include "core/widgets/ov_beat_indicator_state.h"

#include <algorithm>

namespace orvanta {

// This sizes the dot for the default normal level before QML sets anything.
BeatDot::BeatDot(QQuickItem* parent) : QQuickItem(parent) { applyDiameter(); }

BeatDot::~BeatDot() {
    // The QPointer is null once the indicator is gone, so a dot that outlives it skips detaching.
    if (indicator_) indicator_->detachDot(dotIndex_, this);
}

void BeatDot::setIndicator(OVBeatIndicatorState* indicator) {
    if (indicator_ == indicator) return;
    indicator_ = indicator;
    // Attaching happens only in componentComplete, so changing the indicator or index afterwards
    // does not re-attach.
    emit placeChanged();
}

void BeatDot::setDotIndex(int index) {
    if (dotIndex_ == index) return;
    dotIndex_ = index;
    emit placeChanged();
}

void BeatDot::setDisc(QQuickItem* disc) {
    if (disc_ == disc) return;
    disc_ = disc;
    // The colour property is looked up once per disc, so applyLook can write it without a name
    // lookup. A disc without a "color" property gives an invalid property and is left untouched.
    discColor_ = disc ? disc->metaObject()->property(disc->metaObject()->indexOfProperty("color")) : QMetaProperty();
    applyLook();
    emit partsChanged();
}

void BeatDot::setGlow(QQuickItem* glow) {
    if (glow_ == glow) return;
    glow_ = glow;
    applyLook();
    emit partsChanged();
}

void BeatDot::componentComplete() {
    QQuickItem::componentComplete();
    // Attaching waits until QML has set both indicator and dotIndex, in whatever order it set
    // them.
    if (indicator_) indicator_->attachDot(dotIndex_, this);
}

void BeatDot::light(AccentLevel level, int now) {
    const bool newLevel = level != level_;
    level_ = level;
    if (newLevel) {
        applyDiameter();
        emit levelChanged();
        // At full fade, the setFade(1.0) below changes nothing and emits nothing, so the new
        // colour must be applied here.
        if (fade_ == 1.0) {  // same fade, other colour
            applyLook();
            emit fadeChanged();
        }
    }
    litAt_ = now;
    setFade(1.0);
}

bool BeatDot::advanceFade(int now) {
    if (fade_ <= 0.0) return false;
    // For example, lit at 1000 ms, the fade at 1150 ms is 1 - 150/200 = 0.25. From 1200 ms it
    // stays 0, and later calls return false at once.
    const double elapsed = now - litAt_;
    setFade(std::max(0.0, 1.0 - elapsed / static_cast<double>(fadeDuration.count())));
    return fade_ > 0.0;
}

QColor BeatDot::fill() const { return QColor::fromRgba(BeatIndicatorLayout::dotColor(level_, fade_)); }

double BeatDot::glowOpacity() const { return level_ == AccentLevel::high ? 0.6 * fade_ : 0.0; }

void BeatDot::setFade(double fade) {
    // Exact equality skips redundant writes and signals, for example on repeated zero fades.
    if (fade == fade_) return;
    fade_ = fade;
    applyLook();
    emit fadeChanged();
}

void BeatDot::applyLook() {
    if (disc_ && discColor_.isValid()) discColor_.write(disc_, fill());
    if (glow_) showGlowAt(glow_, glowOpacity());
}

void BeatDot::applyDiameter() {
    const qreal diameter = BeatIndicatorLayout::dotDiameter(level_);
    setImplicitSize(diameter, diameter);
    setSize(QSizeF(diameter, diameter));
}

}  // namespace orvanta
