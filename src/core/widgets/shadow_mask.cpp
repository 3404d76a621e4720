#include "core/widgets/shadow_mask.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvanta {

double shadowSigma(double blur) { return blur > 0 ? 0.57735 * blur + 0.5 : 0.0; }

namespace {

std::vector<float> gaussianKernel(double sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double v = std::exp(-(i * i) / (2.0 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = static_cast<float>(v);
        sum += v;
    }
    for (auto& v : kernel) v = static_cast<float>(v / sum);
    return kernel;
}

// out[i] = sum over t < taps of src[i + t * stride] x kernel[t], each sum taken in kernel order from
// 0. A block of neighbouring outputs stays in registers across the taps, which the compiler turns
// into vector code; every output still adds the same products in the same order.
template <int Lanes>
int convolveBlocks(const float* src, std::ptrdiff_t stride, const float* kernel, int taps, float* out, int from,
                   int n) {
    int i = from;
    for (; i + Lanes <= n; i += Lanes) {
        float sum[Lanes] = {};
        for (int t = 0; t < taps; ++t) {
            const float k = kernel[t];
            const float* in = src + i + t * stride;
            for (int lane = 0; lane < Lanes; ++lane) sum[lane] += in[lane] * k;
        }
        std::copy(sum, sum + Lanes, out + i);
    }
    return i;
}

void convolve(const float* src, std::ptrdiff_t stride, const float* kernel, int taps, float* out, int n) {
    int i = convolveBlocks<32>(src, stride, kernel, taps, out, 0, n);
    i = convolveBlocks<8>(src, stride, kernel, taps, out, i, n);
    for (; i < n; ++i) {
        float sum = 0;
        for (int t = 0; t < taps; ++t) sum += src[i + t * stride] * kernel[t];
        out[i] = sum;
    }
}

// One direction of a separable blur over a w x h float plane; samples past the edge count as 0.
// A line is read with a zero border as wide as the kernel's radius: a tap on the border adds +0 to
// its sum, which leaves the sum as it was, exactly as if the tap were skipped. Columns skip the
// taps past the top and bottom instead (a whole row at a time).
void blurPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, const std::vector<float>& kernel,
              bool horizontal) {
    const int radius = static_cast<int>(kernel.size() / 2);
    if (horizontal) {
        std::vector<float> padded(static_cast<std::size_t>(w + 2 * radius), 0.0f);
        for (int line = 0; line < h; ++line) {
            const float* src = in.data() + static_cast<std::ptrdiff_t>(line) * w;
            std::copy(src, src + w, padded.begin() + radius);
            convolve(padded.data(), 1, kernel.data(), static_cast<int>(kernel.size()),
                     out.data() + static_cast<std::ptrdiff_t>(line) * w, w);
        }
        return;
    }
    for (int line = 0; line < h; ++line) {
        // Taps t reach row line - radius + t.
        const int first = std::max(0, radius - line);
        const int last = std::min(2 * radius, h - 1 - line + radius);
        convolve(in.data() + static_cast<std::ptrdiff_t>(line - radius + first) * w, w, kernel.data() + first,
                 last - first + 1, out.data() + static_cast<std::ptrdiff_t>(line) * w, w);
    }
}

// Antialiased coverage of the rounded rectangle, drawn at 1/scale of the full resolution.
std::vector<float> coverage(int w, int h, double scale, double left, double top, double width, double height,
                            double radius) {
    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        QPainterPath path;
        path.addRoundedRect(QRectF(left / scale, top / scale, width / scale, height / scale), radius / scale,
                            radius / scale);
        painter.drawPath(path);
    }
    std::vector<float> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < w; ++x) plane[static_cast<std::size_t>(y) * w + x] = qAlpha(line[x]) / 255.0f;
    }
    return plane;
}

}  // namespace

ShadowMask renderShadowMask(const ShadowShape& shape) {
    const double grownWidth = shape.width + 2 * shape.spread;
    const double grownHeight = shape.height + 2 * shape.spread;
    if (grownWidth <= 0 || grownHeight <= 0) return {};
    // Rounded corners grow and shrink with the spread; a square-cornered box stays square.
    const double radius = shape.cornerRadius > 0
                              ? std::clamp(shape.cornerRadius + shape.spread, 0.0, std::min(grownWidth, grownHeight) / 2)
                              : 0.0;
    const double sigma = shadowSigma(shape.blur);
    const int pad = static_cast<int>(std::ceil(3.0 * sigma)) + 1;
    const int width = static_cast<int>(std::ceil(grownWidth)) + 2 * pad;
    const int height = static_cast<int>(std::ceil(grownHeight)) + 2 * pad;

    // Blurring at 1/k of the resolution: the coverage drawn at 1/k is the shape filtered by a k-wide box
    // (variance k²/12) and the bilinear filter back up adds a k-wide tent (k²/6); the blur makes up the rest.
    const int k = std::max(1, static_cast<int>(sigma / 4.0));
    const double smallSigma = k == 1 ? sigma : std::sqrt(std::max(sigma * sigma - k * k / 4.0, 0.25)) / k;
    const int smallWidth = (width + k - 1) / k + 2;  // one spare pixel each side for the filter back up
    const int smallHeight = (height + k - 1) / k + 2;
    std::vector<float> plane = coverage(smallWidth, smallHeight, k, pad + k, pad + k, grownWidth, grownHeight, radius);
    if (sigma > 0) {
        const auto kernel = gaussianKernel(smallSigma);
        std::vector<float> scratch(plane.size());
        blurPass(plane, scratch, smallWidth, smallHeight, kernel, true);
        blurPass(scratch, plane, smallWidth, smallHeight, kernel, false);
    }

    ShadowMask mask;
    mask.origin = QPoint(-static_cast<int>(std::ceil(shape.spread)) - pad, -static_cast<int>(std::ceil(shape.spread)) - pad);
    // The grown box starts at -spread; whole pixels keep the image aligned to the device grid.
    const double shift = std::ceil(shape.spread) - shape.spread;
    mask.alpha = QImage(width, height, QImage::Format_Alpha8);
    // Bilinear filter back up, separably: the source columns and weights of every output column once,
    // then per output row one blended source row.
    const auto place = [k, shift](int i, int limit, int& at, float& weight) {
        const double v = (i + 0.5 - shift) / k + 0.5;  // +1 spare pixel, -0.5 to the pixel centre
        at = std::clamp(static_cast<int>(std::floor(v)), 0, limit - 2);
        weight = std::clamp(static_cast<float>(v - at), 0.0f, 1.0f);
    };
    std::vector<int> columns(static_cast<std::size_t>(width));
    std::vector<float> columnWeights(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) place(x, smallWidth, columns[x], columnWeights[x]);
    std::vector<float> blended(static_cast<std::size_t>(smallWidth));
    for (int y = 0; y < height; ++y) {
        int row = 0;
        float fy = 0;
        place(y, smallHeight, row, fy);
        const float* upper = plane.data() + static_cast<std::size_t>(row) * smallWidth;
        const float* lower = upper + smallWidth;
        for (int x = 0; x < smallWidth; ++x) blended[x] = upper[x] + (lower[x] - upper[x]) * fy;
        uchar* line = mask.alpha.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const float left = blended[columns[x]];
            const float value = left + (blended[columns[x] + 1] - left) * columnWeights[x];
            line[x] = static_cast<uchar>(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return mask;
}

TintedShadow tintShadow(const ShadowMask& mask, QColor color) {
    if (mask.alpha.isNull()) return {};
    const QRgb rgba = color.rgba();
    const int alpha = qAlpha(rgba);
    // A mask value shows once it survives the colour's alpha: below `visible` it rounds to nothing.
    int visible = 0;
    while (visible < 256 && (visible * alpha + 127) / 255 == 0) ++visible;
    int left = mask.alpha.width(), right = -1, top = mask.alpha.height(), bottom = -1;
    for (int y = 0; y < mask.alpha.height(); ++y) {
        const uchar* line = mask.alpha.constScanLine(y);
        int first = 0;
        while (first < mask.alpha.width() && line[first] < visible) ++first;
        if (first == mask.alpha.width()) continue;
        int last = mask.alpha.width() - 1;
        while (line[last] < visible) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    TintedShadow tinted;
    tinted.origin = mask.origin + QPoint(left, top);
    tinted.image = QImage(right - left + 1, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
    for (int y = top; y <= bottom; ++y) {
        const uchar* in = mask.alpha.constScanLine(y) + left;
        auto* out = reinterpret_cast<QRgb*>(tinted.image.scanLine(y - top));
        for (int x = 0; x <= right - left; ++x) {
            const int a = (in[x] * alpha + 127) / 255;
            out[x] = qRgba((qRed(rgba) * a + 127) / 255, (qGreen(rgba) * a + 127) / 255, (qBlue(rgba) * a + 127) / 255, a);
        }
    }
    return tinted;
}

}  // namespace orvanta
