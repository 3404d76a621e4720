#include "core/widgets/shadow_image_cache.h"
#include "core/widgets/shadow_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvanta {
namespace {

// A Gaussian-blurred rectangle is the product of two blurred edges: the exact reference for the
// alpha profile of a square-cornered shadow.
double blurredRect(double x, double y, double left, double top, double right, double bottom, double sigma) {
    const auto phi = [sigma](double v) { return 0.5 * std::erfc(-v / (sigma * std::sqrt(2.0))); };
    if (sigma <= 0) return (x >= left && x < right && y >= top && y < bottom) ? 1.0 : 0.0;
    return (phi(x - left) - phi(x - right)) * (phi(y - top) - phi(y - bottom));
}

int alphaAt(const QImage& alpha, int x, int y) { return alpha.constScanLine(y)[x]; }

int worstDifference(const ShadowShape& shape) {
    const ShadowMask mask = renderShadowMask(shape);
    const double sigma = shadowSigma(shape.blur);
    int worst = 0;
    for (int y = 0; y < mask.alpha.height(); ++y) {
        for (int x = 0; x < mask.alpha.width(); ++x) {
            // Pixel centre relative to the unspread box's top-left.
            const double px = mask.origin.x() + x + 0.5;
            const double py = mask.origin.y() + y + 0.5;
            const double expected = blurredRect(px, py, -shape.spread, -shape.spread, shape.width + shape.spread,
                                                shape.height + shape.spread, sigma);
            worst = std::max(worst, std::abs(alphaAt(mask.alpha, x, y) - static_cast<int>(std::lround(expected * 255))));
        }
    }
    return worst;
}

TEST(ShadowMask, AlphaProfileIsTheBlurredGrownShapeWithinTwoLevels) {
    // Small blurs are computed at full resolution, large ones reduced and filtered back up.
    struct Case { ShadowShape shape; };
    for (const auto& shape : std::vector<ShadowShape>{
             {120, 56, 0, 20, -4},    // a primary button's standing glow
             {52, 28, 0, 12, 0},      // hover glow
             {64, 30, 0, 40, -8},     // the tempo read-out's glow
             {250, 250, 0, 150, 80},  // a background orb's size
             {100, 40, 0, 60, 10.5},  // half-pixel spread
             {10, 10, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " blur " << shape.blur << " spread "
                                        << shape.spread);
        EXPECT_LE(worstDifference(shape), 2);
    }
}

TEST(ShadowMask, ReachesThreeSigmaOutsideAndLeavesNothingForAShapeShrunkAway) {
    const ShadowMask mask = renderShadowMask({24, 24, 12, 20, -4});
    const double sigma = shadowSigma(20);
    EXPECT_LE(mask.origin.x(), -static_cast<int>(3 * sigma) + 4);
    // A circle's glow is round: the corner of its image is empty, the middle of each side is not.
    const int w = mask.alpha.width(), h = mask.alpha.height();
    EXPECT_EQ(alphaAt(mask.alpha, w / 10, h / 10), 0);
    EXPECT_GT(alphaAt(mask.alpha, w / 2, h / 2), alphaAt(mask.alpha, w / 2, h / 4));
    EXPECT_EQ(alphaAt(mask.alpha, w / 2, h / 4), alphaAt(mask.alpha, h / 4, w / 2));

    EXPECT_TRUE(renderShadowMask({6, 6, 0, 10, -4}).alpha.isNull());
}

TEST(ShadowMask, TintScalesByTheColourAlphaAndCropsEmptyBorders) {
    const ShadowMask mask = renderShadowMask({200, 200, 0, 12, 0});
    const TintedShadow tinted = tintShadow(mask, QColor::fromRgba(0x409B5DFF));
    ASSERT_FALSE(tinted.image.isNull());
    const QPoint centre = QPoint(100, 100) - tinted.origin;
    const QRgb middle = qUnpremultiply(tinted.image.pixel(centre));
    EXPECT_EQ(qAlpha(middle), 0x40);
    // Premultiplied storage rounds the channels a little.
    EXPECT_NEAR(qRed(middle), 0x9B, 3);
    EXPECT_NEAR(qGreen(middle), 0x5D, 3);
    EXPECT_NEAR(qBlue(middle), 0xFF, 3);
    // Cropped: the outermost rows hold at least one visible pixel.
    const auto rowVisible = [&](int y) {
        for (int x = 0; x < tinted.image.width(); ++x)
            if (qAlpha(tinted.image.pixel(x, y)) > 0) return true;
        return false;
    };
    EXPECT_TRUE(rowVisible(0));
    EXPECT_TRUE(rowVisible(tinted.image.height() - 1));
    EXPECT_LT(tinted.image.width(), mask.alpha.width());
    EXPECT_TRUE(tintShadow(mask, Qt::transparent).image.isNull());
}

TEST(ShadowImageCache, SharesOneImagePerShapeAndColourWithinItsBudget) {
    ShadowImageCache cache(2 * 1024 * 1024);
    const ShadowShape dot{24, 24, 12, 20, -4};
    const auto first = cache.tinted(dot, QColor(0x9B, 0x5D, 0xFF));
    EXPECT_EQ(cache.tinted(dot, QColor(0x9B, 0x5D, 0xFF)), first);
    EXPECT_NE(cache.tinted(dot, QColor(0xFF, 0, 0)), first);
    // Large glows push the oldest out; the one in use stays valid for its holder.
    for (int size = 300; size < 340; size += 10) cache.tinted({size, size, 0, 60, 20}, Qt::white);
    EXPECT_NE(cache.tinted(dot, QColor(0x9B, 0x5D, 0xFF)), first);
    EXPECT_FALSE(first->image.isNull());
}

}  // namespace
}  // namespace orvanta
