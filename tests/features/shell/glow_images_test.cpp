#include "features/shell/glow_images.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvanta {
namespace {

// A white square on transparency: its blurred edge must follow the Gaussian's error function.
TEST(GlowImages, TintedGlowBlursLikeAGaussianAndTintsOnlyItsOwnPixels) {
    for (double sigma : {12.0, 28.0}) {
        SCOPED_TRACE(sigma);
        QImage square(200, 200, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::white);
        const QImage glow = tintedGlow(square, sigma, QColor(0x9B, 0x5D, 0xFF, 0x40));
        const int pad = static_cast<int>(std::ceil(3 * sigma));
        ASSERT_EQ(glow.width(), 200 + 2 * pad);
        ASSERT_EQ(glow.height(), 200 + 2 * pad);

        const int y = glow.height() / 2;
        for (double offset : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
            // Distance from the square's left edge in sigmas; alpha = Phi(offset) of full.
            const int x = pad + static_cast<int>(std::lround(offset * sigma));
            const double expected = 255.0 * 0.5 * std::erfc(-offset / std::sqrt(2.0));
            EXPECT_NEAR(qAlpha(glow.pixel(x, y)), expected, 8.0) << offset;
        }
        // Fully covered pixels are the white blended a quarter of the way towards the accent.
        const QColor centre = glow.pixelColor(glow.width() / 2, y);
        EXPECT_EQ(centre.alpha(), 255);
        EXPECT_NEAR(centre.red(), 255 + (0x9B - 255) * 0x40 / 255.0, 2);
        EXPECT_NEAR(centre.green(), 255 + (0x5D - 255) * 0x40 / 255.0, 2);
        EXPECT_EQ(qAlpha(glow.pixel(0, 0)), 0);  // the tint adds nothing where the glow is empty
    }
}

TEST(GlowImages, RadialGlowFadesFromItsCentreToTheRadius) {
    const QImage glow = radialGlow(256, QColor(0x9B, 0x5D, 0xFF), 0.9, 0.22);
    struct Sample { int x; double alpha; };
    for (const auto& s : std::vector<Sample>{{128, 0.9}, {128 + 43, 0.22}, {255, 0.0}, {0, 0.0}}) {
        SCOPED_TRACE(s.x);
        EXPECT_NEAR(qAlpha(glow.pixel(s.x, 128)) / 255.0, s.alpha, 0.03);
    }
    EXPECT_EQ(qAlpha(glow.pixel(5, 5)), 0);  // beyond the radius in the square's corner
}

}  // namespace
}  // namespace orvanta
