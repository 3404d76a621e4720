#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orvanta {

std::optional<LinkedAudioWaveformPainter::Placement> LinkedAudioWaveformPainter::place(
    const std::optional<LinkedAudioWaveformData>& waveform, int offsetMillis, double width) {
    if (!waveform || waveform->peakCount() == 0 || waveform->durationMillis() <= 0 || !(width > 0)) return std::nullopt;
    const double duration = waveform->durationMillis();
    const double position = std::clamp(offsetMillis / duration, 0.0, 1.0);
    const double clipWidth = width * duration / waveform->visibleWindowMillis();
    const int count = waveform->peakCount();
    Placement placement;
    placement.slot = clipWidth / count;
    placement.firstX = width / 2.0 - position * clipWidth + placement.slot / 2.0;
    const double reach = kPeakLineWidth / 2.0;
    const double first = std::ceil((-reach - placement.firstX) / placement.slot);
    const double last = std::floor((width + reach - placement.firstX) / placement.slot);
    placement.first = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(count)));
    placement.end = static_cast<int>(std::clamp(last + 1.0, static_cast<double>(placement.first), static_cast<double>(count)));
    return placement;
}

double LinkedAudioWaveformPainter::peakExtent(float peak, double height) {
    if (peak == 0.0f) return 0.0;
    const double half = height / 2.0;
    return std::clamp(height * 0.42 * peak, std::min(kMinimumPeakExtent, half), half);
}

void LinkedAudioWaveformPainter::paint(QPainter& painter, QSizeF size,
                                       const std::optional<LinkedAudioWaveformData>& waveform, int offsetMillis) {
    const double w = size.width();
    const double h = size.height();
    if (!(w > 0) || !(h > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath panel;
    panel.addRoundedRect(QRectF(0, 0, w, h), kCornerRadius, kCornerRadius);
    painter.fillPath(panel, kPanelColor);

    QColor grid = kGridColor;
    grid.setAlphaF(static_cast<float>(kGridOpacity));
    painter.setPen(QPen(grid, 1.0));
    for (int k = 1; k <= 7; ++k) painter.drawLine(QPointF(k / 8.0 * w, 0), QPointF(k / 8.0 * w, h));
    painter.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));

    const auto placement = place(waveform, offsetMillis, w);
    if (placement) {
        // A clip path makes every antialiased stroke slow (seconds for 4,800 peaks in view); the
        // lines are drawn within the strip's rectangle and the corners cut out after.
        painter.setClipRect(QRectF(0, 0, w, h));
        QColor peakColor = kPeakColor;
        peakColor.setAlphaF(static_cast<float>(kPeakOpacity));
        painter.setPen(QPen(peakColor, kPeakLineWidth, Qt::SolidLine, Qt::RoundCap));
        const auto peaks = waveform->peaks();
        QVector<QLineF> lines;
        lines.reserve(placement->end - placement->first);
        for (int k = placement->first; k < placement->end; ++k) {
            const double x = placement->firstX + placement->slot * k;
            const double e = peakExtent(peaks[static_cast<std::size_t>(k)], h);
            lines.append(QLineF(x, h / 2.0 - e, x, h / 2.0 + e));
        }
        painter.drawLines(lines);
        QPainterPath corners;
        corners.addRect(QRectF(0, 0, w, h));
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(corners.subtracted(panel), Qt::transparent);
    }
    painter.restore();
}

}  // namespace orvanta
