#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <compare>

namespace orvanta {

// The box a glow or shadow is cast from, in device pixels: a rounded rectangle (a circle when the
// radius is half the shorter side), grown on every side by `spread` (negative shrinks it) and blurred.
struct ShadowShape {
    int width = 0;
    int height = 0;
    double cornerRadius = 0;
    double blur = 0;  // blur radius; the Gaussian's sigma is 0.57735 x blur + 0.5; rounded corners grow with the spread, square ones stay square
    double spread = 0;

    friend auto operator<=>(const ShadowShape&, const ShadowShape&) = default;
};

// The blurred coverage of a ShadowShape: alpha only, `origin` being the image's top-left relative
// to the unspread box's top-left (negative: the glow reaches outside the box).
struct ShadowMask {
    QImage alpha;  // Format_Alpha8; null when the grown shape is empty
    QPoint origin;
};

// A mask tinted with one colour and cropped to its visible pixels (premultiplied ARGB).
struct TintedShadow {
    QImage image;
    QPoint origin;  // relative to the unspread box's top-left, like ShadowMask::origin
};

double shadowSigma(double blur);

// Renders the blurred mask. Large blurs are computed at a reduced resolution and filtered back up,
// with the sigma corrected for the resampling, so a soft background glow costs a few milliseconds.
ShadowMask renderShadowMask(const ShadowShape& shape);

// Multiplies the mask by the colour (its alpha included) and crops away fully transparent borders.
TintedShadow tintShadow(const ShadowMask& mask, QColor color);

}  // namespace orvanta
