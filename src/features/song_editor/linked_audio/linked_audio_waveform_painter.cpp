#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvanta {

namespace {

double overlap(double from, double to, double low, double high) {
    return std::max(0.0, std::min(to, high) - std::max(from, low));
}

// Round-ended vertical bars as the coverage of a layer's device pixels: the straight part exactly
// (a pixel's overlap with the bar's rectangle), the round ends by 4 × 4 samples a pixel. Bars
// combine as shapes painted one over the other do. The raster engine takes several milliseconds
// for a thousand such small shapes; this a fraction of that. Kept column by column, so a bar's
// straight part is a run of consecutive values.
class BarCoverage {
public:
    // Over `alpha`, reused: a fresh buffer of a strip's size costs more in page faults than the
    // drawing.
    BarCoverage(int width, int height, std::vector<float>& alpha) : width_(width), height_(height), alpha_(alpha) {
        alpha_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    }

    // A line from (left, top) to (right, top), down to (·, bottom), its ends round by radius.
    void add(double left, double right, double top, double bottom, double radius) {
        const int x0 = std::max(0, static_cast<int>(std::floor(left - radius)));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(right + radius)));
        const int y0 = std::max(0, static_cast<int>(std::floor(top - radius)));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom + radius)));
        // The rows wholly inside the straight part, and the rows at its ends.
        const int bodyStart = std::clamp(static_cast<int>(std::ceil(top)), y0, y1);
        const int bodyEnd = std::clamp(static_cast<int>(std::floor(bottom)), bodyStart, y1);
        const double r2 = radius * radius;
        for (int x = x0; x < x1; ++x) {
            float* column = alpha_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(height_);
            const auto share = static_cast<float>(overlap(x, x + 1, left - radius, right + radius));
            for (int y = bodyStart; y < bodyEnd; ++y) column[y] += share * (1.0f - column[y]);
            // The ends by samples: their squared distance across, then down from the straight part.
            std::array<double, kSamples> across{};
            for (int i = 0; i < kSamples; ++i) {
                const double sx = x + (i + 0.5) / kSamples;
                const double dx = std::max({left - sx, 0.0, sx - right});
                across[static_cast<std::size_t>(i)] = dx * dx;
            }
            const auto atEnd = [&](int y) {
                int inside = 0;
                for (int j = 0; j < kSamples; ++j) {
                    const double sy = y + (j + 0.5) / kSamples;
                    const double dy = sy < top ? top - sy : sy > bottom ? sy - bottom : -1.0;
                    if (dy < 0.0 || dy > radius) continue;
                    for (const double dx2 : across) inside += dx2 + dy * dy <= r2 ? 1 : 0;
                }
                const double covered = overlap(y, y + 1, top, bottom) * share + static_cast<double>(inside) / (kSamples * kSamples);
                column[y] += static_cast<float>(std::min(covered, 1.0)) * (1.0f - column[y]);
            };
            for (int y = y0; y < bodyStart; ++y) atEnd(y);
            for (int y = bodyEnd; y < y1; ++y) atEnd(y);
        }
    }

    // The coverage in `colour` (opaque) into a premultiplied layer of the same size.
    void writeTo(QImage& layer, QColor colour) const {
        const QRgb rgb = colour.rgb();
        uchar* bits = layer.bits();
        const auto stride = static_cast<std::size_t>(layer.bytesPerLine());
        for (int y = 0; y < height_; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < width_; ++x) {
                const float a = alpha_[static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)];
                if (a <= 0.0f) continue;
                line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), static_cast<int>(a * 255.0f + 0.5f)));
            }
        }
    }

private:
    static constexpr int kSamples = 4;

    int width_;
    int height_;
    std::vector<float>& alpha_;
};

// The layer and coverage of the last strip painted on this thread, reused while the size holds.
QImage& layerOf(QSize size, double ratio) {
    thread_local QImage layer;
    if (layer.size() != size) layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    return layer;
}

std::vector<float>& coverageBuffer() {
    thread_local std::vector<float> alpha;
    return alpha;
}

// What lies outside the rounded panel: its four corners, each cut by the panel's quarter circle
// of radius r (at most half the panel's width and height, as the panel's own).
QPainterPath outsideCorners(double w, double h, double r) {
    QPainterPath corners;
    const struct {
        QPointF corner, edge;
        QRectF circle;
        double startAngle;
    } cuts[] = {
        {{0, 0}, {r, 0}, {0, 0, 2 * r, 2 * r}, 90},
        {{w, 0}, {w, r}, {w - 2 * r, 0, 2 * r, 2 * r}, 0},
        {{w, h}, {w - r, h}, {w - 2 * r, h - 2 * r, 2 * r, 2 * r}, 270},
        {{0, h}, {0, h - r}, {0, h - 2 * r, 2 * r, 2 * r}, 180},
    };
    for (const auto& cut : cuts) {
        corners.moveTo(cut.corner);
        corners.lineTo(cut.edge);
        corners.arcTo(cut.circle, cut.startAngle, 90);
        corners.closeSubpath();
    }
    return corners;
}

double devicePixelRatio(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    return std::clamp(std::hypot(t.m11(), t.m12()), 1.0, 8.0);
}

}  // namespace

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

std::vector<LinkedAudioWaveformPainter::Bar> LinkedAudioWaveformPainter::bars(const LinkedAudioWaveformData& waveform,
                                                                              const Placement& placement, double height,
                                                                              double pixelRatio) {
    const auto peaks = waveform.peaks();
    std::vector<Bar> bars;
    bars.reserve(static_cast<std::size_t>(std::max(placement.end - placement.first, 0)));
    double column = -1e300;
    for (int k = placement.first; k < placement.end; ++k) {
        const double x = placement.firstX + placement.slot * k;
        const double e = peakExtent(peaks[static_cast<std::size_t>(k)], height);
        const double c = std::floor(x * pixelRatio);
        if (!bars.empty() && c == column) {
            bars.back().right = x;
            bars.back().extent = std::max(bars.back().extent, e);
            continue;
        }
        column = c;
        bars.push_back({x, x, e});
    }
    return bars;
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

    // Translucent fills cost the raster engine per scan line and shape, opaque ones little (a
    // strip full of translucent peaks took over 0.1 s). Where the grid lies on the opaque panel
    // (not in its round corners), the faint grid is the panel's colour blended with the grid's,
    // so it is drawn in that one opaque colour.
    const double cornerRadius = std::min({kCornerRadius, w / 2.0, h / 2.0});
    QColor grid = kGridColor;
    if (w / 8.0 >= cornerRadius && h / 2.0 >= cornerRadius) {
        const auto blend = [](float panel, float line) { return panel + static_cast<float>(kGridOpacity) * (line - panel); };
        grid = QColor::fromRgbF(blend(kPanelColor.redF(), kGridColor.redF()), blend(kPanelColor.greenF(), kGridColor.greenF()),
                                blend(kPanelColor.blueF(), kGridColor.blueF()));
    } else {
        grid.setAlphaF(static_cast<float>(kGridOpacity));
    }
    painter.setPen(QPen(grid, 1.0));
    for (int k = 1; k <= 7; ++k) painter.drawLine(QPointF(k / 8.0 * w, 0), QPointF(k / 8.0 * w, h));
    painter.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));

    const auto placement = place(waveform, offsetMillis, w);
    if (placement) {
        // The bars go opaque onto a layer of their own, laid over the panel once at the peaks'
        // opacity (overlapping bars so keep that one opacity too).
        const double ratio = devicePixelRatio(painter);
        QImage& layer = layerOf(QSize(static_cast<int>(std::ceil(w * ratio)), static_cast<int>(std::ceil(h * ratio))), ratio);
        BarCoverage coverage(layer.width(), layer.height(), coverageBuffer());
        const double radius = kPeakLineWidth / 2.0 * ratio;
        for (const Bar& bar : bars(*waveform, *placement, h, ratio))
            coverage.add(bar.left * ratio, bar.right * ratio, (h / 2.0 - bar.extent) * ratio, (h / 2.0 + bar.extent) * ratio,
                         radius);
        coverage.writeTo(layer, kPeakColor);
        {
            // Lines outside the rounded panel are cut off.
            QPainter cut(&layer);
            cut.setRenderHint(QPainter::Antialiasing, true);
            cut.setCompositionMode(QPainter::CompositionMode_Clear);
            cut.fillPath(outsideCorners(w, h, cornerRadius), Qt::transparent);
        }
        painter.setOpacity(painter.opacity() * kPeakOpacity);
        painter.drawImage(QPointF(0, 0), layer);
    }
    painter.restore();
}

}  // namespace orvanta
