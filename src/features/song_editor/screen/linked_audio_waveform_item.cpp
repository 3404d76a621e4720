/*
 * Draws the linked audio's waveform strip at an offset and turns drag movements into offsets.
 * Waveform and offset sit in one render-thread-shared state that paint reads. Each setter compares
 * before it stores, so only a real change emits and repaints. Drags run through beginDrag, dragBy
 * and endDrag and only emit offsetDragged; offsetMillis changes only when the owner sets it back.
 */
#include "features/song_editor/screen/linked_audio_waveform_item.h"

#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"

#include <QPainter>

#include <utility>

namespace orvanta {

LinkedAudioWaveformItem::LinkedAudioWaveformItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

QVariant LinkedAudioWaveformItem::waveform() const {
    return shown_.with([](const Shown& s) { return s.waveform ? QVariant::fromValue(*s.waveform) : QVariant(); });
}

void LinkedAudioWaveformItem::setWaveform(const QVariant& waveform) {
    std::optional<LinkedAudioWaveformData> next;
    // A value that does not convert, such as an undefined one, clears the waveform.
    if (waveform.canConvert<LinkedAudioWaveformData>()) next = waveform.value<LinkedAudioWaveformData>();
    const bool differs = shown_.change([&](Shown& s) {
        // Two empty values count as the same; when next is empty, the short-circuit keeps sameAs
        // from dereferencing.
        const bool same = next.has_value() == s.waveform.has_value() && (!next || next->sameAs(*s.waveform));
        if (!same) s.waveform = std::move(next);
        return !same;
    });
    if (!differs) return;
    emit waveformChanged();
    update();
}

void LinkedAudioWaveformItem::setOffsetMillis(int offset) {
    if (!shown_.set(&Shown::offsetMillis, offset)) return;
    emit offsetMillisChanged();
    update();
}

void LinkedAudioWaveformItem::beginDrag() { drag_ = LinkedAudioWaveformDrag::begin(offsetMillis()); }

void LinkedAudioWaveformItem::dragBy(double dx) {
    // The drag state uses the width and the waveform to decide whether this movement gives a new
    // offset; without one, only the drag state advances.
    const auto update = shown_.with([&](const Shown& s) { return drag_.moved(dx, width(), s.waveform); });
    drag_ = update.drag;
    if (update.offsetMillis) emit offsetDragged(*update.offsetMillis);
}

void LinkedAudioWaveformItem::endDrag() { drag_ = LinkedAudioWaveformDrag::end(); }

void LinkedAudioWaveformItem::paint(QPainter* painter) {
    shown_.with([&](const Shown& s) { LinkedAudioWaveformPainter::paint(*painter, size(), s.waveform, s.offsetMillis); });
}

}  // namespace orvanta
