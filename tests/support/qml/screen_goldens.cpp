/*
 * Compares screenshots with golden images pixel by pixel. imageDifference counts pixels whose
 * channels differ by more than a tolerance. check() loads both files and either rewrites the
 * golden in update mode, or accepts the shot when few enough pixels differ. Otherwise it writes a
 * marked diff image and returns a message. An empty string from check() means a pass.
 */
#include "support/qml/screen_goldens.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace orvanta::testing {

namespace {

// Each channel is compared on its own, and one channel past the tolerance makes the pixel differ;
// with tolerance 8, red 100 against 108 passes and against 109 fails.
bool channelsClose(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Both images go to one 32-bit layout, so their scanlines can be read as QRgb arrays whatever
// format the files were saved in.
QImage comparable(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

}  // namespace

ImageDifference imageDifference(const QImage& actual, const QImage& golden, int tolerance) {
    // Different sizes count every pixel of the larger image as differing: 100x10 against 100x11
    // gives 1100 of 1100.
    if (actual.size() != golden.size()) {
        const qsizetype larger = std::max(qsizetype(actual.width()) * actual.height(),
                                          qsizetype(golden.width()) * golden.height());
        return {larger, larger};
    }
    const QImage a = comparable(actual);
    const QImage g = comparable(golden);
    ImageDifference difference{0, qsizetype(a.width()) * a.height()};
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowG = reinterpret_cast<const QRgb*>(g.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (!channelsClose(rowA[x], rowG[x], tolerance)) ++difference.differing;
    }
    return difference;
}

QString ScreenGoldens::check(const QString& shotPath, const QUrl& golden) const {
    constexpr int tolerance = 8;
    constexpr double share = 0.005;
    const QString goldenPath = golden.toLocalFile();
    const QImage shot(shotPath);
    if (shot.isNull()) return QStringLiteral("no screenshot at %1").arg(shotPath);
    // In update mode the shot becomes the golden with no comparison, and the golden's folder is
    // created first.
    if (qEnvironmentVariable("ORVANTA_UPDATE_GOLDENS") == QStringLiteral("1")) {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        return shot.save(goldenPath) ? QString() : QStringLiteral("could not write %1").arg(goldenPath);
    }
    const QImage expected(goldenPath);
    if (expected.isNull())
        return QStringLiteral("no golden image at %1 (ORVANTA_UPDATE_GOLDENS=1 writes it)").arg(goldenPath);
    const ImageDifference difference = imageDifference(shot, expected, tolerance);
    // With share 0.005, a 100x10 shot passes with 5 differing pixels (5 <= 5.0) and fails with 6.
    if (difference.within(share)) return {};
    // A size mismatch is reported with both sizes and no diff image, since the two images share no
    // pixel grid.
    if (shot.size() != expected.size())
        return QStringLiteral("%1 is %2x%3, its golden %4x%5")
            .arg(shotPath)
            .arg(shot.width())
            .arg(shot.height())
            .arg(expected.width())
            .arg(expected.height());

    // The differing pixels in red over a darkened copy of the shot.
    QImage marked = comparable(shot);
    const QImage g = comparable(expected);
    for (int y = 0; y < marked.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(marked.scanLine(y));
        const auto* rowG = reinterpret_cast<const QRgb*>(g.constScanLine(y));
        // Matching pixels are darkened to a third so the red marks stand out; differing ones
        // become pure red.
        for (int x = 0; x < marked.width(); ++x)
            row[x] = channelsClose(row[x], rowG[x], tolerance)
                         ? qRgb(qRed(row[x]) / 3, qGreen(row[x]) / 3, qBlue(row[x]) / 3)
                         : qRgb(255, 0, 0);
    }
    QString diffPath = shotPath;
    // Every ".png" in the path becomes "_diff.png", so "dir/shot.png" gives "dir/shot_diff.png".
    diffPath.replace(QStringLiteral(".png"), QStringLiteral("_diff.png"));
    marked.save(diffPath);
    // The share is printed with two decimals: 6 of 1000 gives 0.60 %.
    return QStringLiteral("%1 of %2 pixels (%3 %) differ by more than %4 from %5; marked in %6")
        .arg(difference.differing)
        .arg(difference.total)
        .arg(100.0 * double(difference.differing) / double(difference.total), 0, 'f', 2)
        .arg(tolerance)
        .arg(goldenPath, diffPath);
}

}  // namespace orvanta::testing
