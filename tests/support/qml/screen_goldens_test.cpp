/*
 * Tests the pixel count at the tolerance edge in each channel and in alpha, the half-percent pass
 * line with its diff image, and the missing-golden message. It also tests that update mode writes
 * a golden that then matches.
 */
#include "support/qml/screen_goldens.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace orvanta::testing {
namespace {

// A uniform opaque grey, 1,000 pixels at the default size, so one pixel is 0.1 % of the image.
QImage grey(int width = 100, int height = 10) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(100, 100, 100, 255));
    return image;
}

struct DifferenceCase {
    const char* what;
    std::function<void(QImage&)> change;
    qsizetype differing;
};

TEST(ImageDifference, CountsPixelsBeyondTheToleranceInAnyChannel) {
    // Each case changes a fresh grey image, and the counts follow a tolerance of 8: 108 matches,
    // 109 and 91 do not, and alpha 128 is far past it.
    const std::vector<DifferenceCase> cases{
        {"the same", [](QImage&) {}, 0},
        {"8 brighter in red", [](QImage& i) { i.setPixel(3, 3, qRgba(108, 100, 100, 255)); }, 0},
        {"9 brighter in red", [](QImage& i) { i.setPixel(3, 3, qRgba(109, 100, 100, 255)); }, 1},
        {"9 darker in blue", [](QImage& i) { i.setPixel(3, 3, qRgba(100, 100, 91, 255)); }, 1},
        {"half transparent", [](QImage& i) { i.setPixel(0, 0, qRgba(100, 100, 100, 128)); }, 1},
        {"a row changed", [](QImage& i) { for (int x = 0; x < 100; ++x) i.setPixel(x, 9, qRgba(0, 0, 0, 255)); }, 100},
        {"another size", [](QImage& i) { i = grey(100, 11); }, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new image per case keeps one change from carrying into the next.
        QImage shot = grey();
        c.change(shot);
        EXPECT_EQ(imageDifference(shot, grey(), 8).differing, c.differing);
    }
}

TEST(ScreenGoldens, MatchesWithinHalfAPercentAndMarksAMismatch) {
    TempDir dir;
    const QString golden = dir.filePath("golden.png");
    const QString shot = dir.filePath("shot.png");
    ASSERT_TRUE(grey().save(golden));
    ScreenGoldens goldens;

    QImage close = grey();
    // 5 of 1000 is exactly 0.5 %, which within() accepts because its limit is inclusive.
    for (int x = 0; x < 5; ++x) close.setPixel(x, 0, qRgb(255, 0, 0));  // 5 of 1,000 pixels
    ASSERT_TRUE(close.save(shot));
    EXPECT_EQ(goldens.check(shot, QUrl::fromLocalFile(golden)), QString());

    // One more red pixel makes 6, above the 5.0 limit.
    close.setPixel(5, 0, qRgb(255, 0, 0));  // 6 of 1,000
    ASSERT_TRUE(close.save(shot));
    const QString mismatch = goldens.check(shot, QUrl::fromLocalFile(golden));
    EXPECT_TRUE(mismatch.startsWith("6 of 1000 pixels")) << mismatch.toStdString();
    const QImage marked(dir.filePath("shot_diff.png"));
    ASSERT_FALSE(marked.isNull());
    // Pixel 5 differs and is marked red; pixel 6 matches and is only darkened.
    EXPECT_EQ(marked.pixel(5, 0), qRgb(255, 0, 0));
    EXPECT_NE(marked.pixel(6, 0), qRgb(255, 0, 0));

    // A golden that cannot be loaded gives a message rather than an update, as the variable is not
    // set here.
    EXPECT_TRUE(goldens.check(shot, QUrl::fromLocalFile(dir.filePath("absent.png"))).startsWith("no golden image"));
}

TEST(ScreenGoldens, UpdatingWritesTheShotAsItsGolden) {
    TempDir dir;
    const QString golden = dir.filePath("goldens/new.png");
    const QString shot = dir.filePath("shot.png");
    ASSERT_TRUE(grey(7, 3).save(shot));
    // Set only around the one call and unset before any expectation, so later tests do not run in
    // update mode.
    qputenv("ORVANTA_UPDATE_GOLDENS", "1");
    const QString result = ScreenGoldens().check(shot, QUrl::fromLocalFile(golden));
    qunsetenv("ORVANTA_UPDATE_GOLDENS");
    EXPECT_EQ(result, QString());
    // The missing goldens folder was created, and it holds the shot at its own size.
    EXPECT_EQ(QImage(golden).size(), QSize(7, 3));
    // Without the variable, the shot now matches the golden just written.
    EXPECT_EQ(ScreenGoldens().check(shot, QUrl::fromLocalFile(golden)), QString());
}

}  // namespace
}  // namespace orvanta::testing
