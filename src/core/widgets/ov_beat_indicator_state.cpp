/*
 * Keeps the dot list in step with the beat count and fades the dots from one shared ticker. Dots
 * join through attachDot and leave through detachDot. activateBeat lights one dot and starts the
 * ticker if it is idle; each tick advances every dot until none is still fading.
 */
#include "core/widgets/ov_beat_indicator_state.h"

#include "core/widgets/beat_indicator_layout.h"
#include "core/widgets/kit_math.h"

namespace orvanta {

OVBeatIndicatorState::OVBeatIndicatorState(QQuickItem* parent)
    : QQuickItem(parent), fades_([this](int now) {
          bool fading = false;
          for (const auto& dot : dots_)
              if (dot && dot->advanceFade(now)) fading = true;
          // Stopping once no dot fades lets the next activateBeat restart the ticker from 0.
          if (!fading) fades_.stop();
      }) {}

void OVBeatIndicatorState::setBeatCount(int beatCount) {
    if (beatCount == beatCount_) return;
    beatCount_ = beatCount;
    const int count = BeatIndicatorLayout::dotCount(beatCount);
    if (count != dotCount_) {
        // The rows are rebuilt from the new count; their fresh dots join as they are made.
        dotCount_ = count;
        // Slots are reset to null. Because they are QPointers, a destroyed dot also reads as null,
        // and lookups skip it.
        dots_.assign(static_cast<std::size_t>(count), nullptr);
        emit dotCountChanged();
    }
    emit beatCountChanged();
}

QVariantList OVBeatIndicatorState::rowLengths() const {
    QVariantList rows;
    for (int length : BeatIndicatorLayout::rowLengths(dotCount_)) rows.append(length);
    return rows;
}

void OVBeatIndicatorState::activateBeat(int beatNumber, const QVariant& level) {
    BeatDot* lit = dot(beatNumber - 1);
    if (!lit) return;
    // A ticker (re)started here counts from 0, and ticks once at once: the dot is lit first.
    const bool running = fades_.state() == QAbstractAnimation::Running;
    lit->light(static_cast<AccentLevel>(KitMath::levelIndex(level)), running ? fades_.currentTime() : 0);
    if (!running) fades_.start();
}

BeatDot* OVBeatIndicatorState::dot(int index) const {
    return index >= 0 && index < dotCount_ ? dots_[static_cast<std::size_t>(index)].data() : nullptr;
}

void OVBeatIndicatorState::attachDot(int index, BeatDot* dot) {
    if (index >= 0 && index < dotCount_) dots_[static_cast<std::size_t>(index)] = dot;
}

void OVBeatIndicatorState::detachDot(int index, BeatDot* dot) {
    // Only the dot currently in the slot may clear it, so a replacement that attached before the
    // old dot detached is kept.
    if (index >= 0 && index < dotCount_ && dots_[static_cast<std::size_t>(index)] == dot)
        dots_[static_cast<std::size_t>(index)] = nullptr;
}

}  // namespace orvanta
