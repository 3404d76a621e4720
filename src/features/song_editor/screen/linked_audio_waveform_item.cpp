#include "features/song_editor/screen/linked_audio_waveform_item.h"

#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"

#include <QPainter>

namespace orvanta {

LinkedAudioWaveformItem::LinkedAudioWaveformItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

QVariant LinkedAudioWaveformItem::waveform() const {
    return waveform_ ? QVariant::fromValue(*waveform_) : QVariant();
}

void LinkedAudioWaveformItem::setWaveform(const QVariant& waveform) {
    std::optional<LinkedAudioWaveformData> next;
    if (waveform.canConvert<LinkedAudioWaveformData>()) next = waveform.value<LinkedAudioWaveformData>();
    const bool same = next.has_value() == waveform_.has_value() && (!next || next->sameAs(*waveform_));
    if (same) return;
    waveform_ = std::move(next);
    emit waveformChanged();
    update();
}

void LinkedAudioWaveformItem::setOffsetMillis(int offset) {
    if (offset == offsetMillis_) return;
    offsetMillis_ = offset;
    emit offsetMillisChanged();
    update();
}

void LinkedAudioWaveformItem::beginDrag() { drag_ = LinkedAudioWaveformDrag::begin(offsetMillis_); }

void LinkedAudioWaveformItem::dragBy(double dx) {
    const auto update = drag_.moved(dx, width(), waveform_);
    drag_ = update.drag;
    if (update.offsetMillis) emit offsetDragged(*update.offsetMillis);
}

void LinkedAudioWaveformItem::endDrag() { drag_ = LinkedAudioWaveformDrag::end(); }

void LinkedAudioWaveformItem::paint(QPainter* painter) {
    LinkedAudioWaveformPainter::paint(*painter, size(), waveform_, offsetMillis_);
}

}  // namespace orvanta
