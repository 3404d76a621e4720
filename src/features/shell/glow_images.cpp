/*
 * tintedGlow pads the source, copies its premultiplied pixels into a float buffer and blurs it
 * with three box blurs of widths from boxWidths. Each blur runs horizontally, then vertically,
 * alternating between two buffers. It then converts the buffer back to an image and paints the
 * tint over the blurred shape. radialGlow paints a square radial gradient with three colour stops.
 */
#include "features/shell/glow_images.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvanta {

namespace {

// Widths of three box blurs whose sum approximates a Gaussian of sigma.
std::vector<int> boxWidths(double sigma) {
    const int n = 3;
    // Worked example for sigma 2: ideal = sqrt(17) ≈ 4.12 and lower = 4, made odd to 3, so upper =
    // 5. m = round(-24 / -16) = 2, which gives widths 3, 3, 5.
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    // Each width must be odd so that the box has a centre pixel.
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    // m is the number of passes that use the lower width; the remaining passes use the upper one.
    const double m = std::round((12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) /
                                (-4.0 * lower - 4.0));
    std::vector<int> widths;
    for (int i = 0; i < n; ++i) widths.push_back(i < m ? lower : upper);
    return widths;
}

// One running-sum box blur along a line of `count` pixels `stride` apart, 4 channels each.
void boxLine(const std::vector<float>& in, std::vector<float>& out, int start, int count, int stride, int radius) {
    const float scale = 1.0f / float(2 * radius + 1);
    for (int c = 0; c < 4; ++c) {
        float sum = 0;
        // Pixels outside the line count as zero, so the blur fades into transparency at the edges.
        auto at = [&](int i) { return (i < 0 || i >= count) ? 0.0f : in[(start + i * stride) * 4 + c]; };
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < count; ++i) {
            out[(start + i * stride) * 4 + c] = sum * scale;
            // Slides the window by adding the pixel that enters and removing the one that leaves,
            // so each line costs the same whatever the radius.
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

}  // namespace

QImage tintedGlow(const QImage& source, double sigma, QColor tint) {
    // The padding is 3 sigma rounded up, for example 6 pixels on each side for sigma 2.
    const int pad = static_cast<int>(std::ceil(3.0 * sigma));
    QImage padded(source.width() + 2 * pad, source.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    {
        QPainter p(&padded);
        p.drawImage(pad, pad, source);
    }
    const int w = padded.width();
    const int h = padded.height();
    std::vector<float> a(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(padded.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            // The channels stay premultiplied, so the blur weights each pixel's colour by its
            // alpha.
            a[i] = qRed(line[x]);
            a[i + 1] = qGreen(line[x]);
            a[i + 2] = qBlue(line[x]);
            a[i + 3] = qAlpha(line[x]);
        }
    }
    std::vector<float> b(a.size());
    for (int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        // The horizontal pass writes a into b and the vertical pass writes b back into a, so every
        // width's result ends in a.
        for (int y = 0; y < h; ++y) boxLine(a, b, y * w, w, 1, radius);
        for (int x = 0; x < w; ++x) boxLine(b, a, x, h, w, radius);
    }
    QImage blurred(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(blurred.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            auto channel = [&](size_t k) { return std::clamp(static_cast<int>(std::lround(a[k])), 0, 255); };
            const int alpha = channel(i + 3);
            // Each colour is capped at alpha so that rounding can never produce an invalid
            // premultiplied pixel.
            line[x] = qRgba(std::min(channel(i), alpha), std::min(channel(i + 1), alpha),
                            std::min(channel(i + 2), alpha), alpha);
        }
    }
    QPainter p(&blurred);
    // SourceAtop keeps the blurred alpha and replaces the colour with the tint; with an opaque
    // tint, the result is the tint colour in the glow's shape.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(blurred.rect(), tint);
    return blurred;
}

QImage radialGlow(int side, QColor color, double centreAlpha, double midAlpha) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = side / 2.0;
    // The gradient's radius is half the side, so the corners beyond it take the last stop, which
    // is fully transparent.
    QRadialGradient gradient(QPointF(r, r), r);
    auto at = [&](double alpha) { QColor c = color; c.setAlphaF(alpha); return c; };
    gradient.setColorAt(0.0, at(centreAlpha));
    gradient.setColorAt(0.34, at(midAlpha));
    gradient.setColorAt(1.0, at(0.0));
    p.fillRect(image.rect(), gradient);
    return image;
}

}  // namespace orvanta
