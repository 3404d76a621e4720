#pragma once

#include <QColor>
#include <QImage>

namespace orvanta {

// The glow images of the splash, drawn on the CPU so the software and the GL renderer show the
// same pixels.

// The image blurred with a Gaussian of sigma (in pixels), grown by 3 sigma on every side so the
// blur is not cut off, then tinted with the colour over its own pixels only.
QImage tintedGlow(const QImage& source, double sigma, QColor tint);

// A square radial gradient centred in the image: the colour at centreAlpha in the middle,
// midAlpha at 34 % of the radius (half the side), transparent from the radius on.
QImage radialGlow(int side, QColor color, double centreAlpha, double midAlpha);

}  // namespace orvanta
