#include "driven_app_test.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace orvanta::testing {
namespace {

constexpr int settingsDestinationIndex = 3;

QString shotFolder() { return QStringLiteral(ORVANTA_SCREENSHOT_DIR); }

// A slider's track as drawn: its ends on its middle line and the centre of its thumb.
struct SliderOnScreen {
    int y = 0;
    int left = 0;
    int right = 0;
    int thumbX = 0;
    // The whole percentage the thumb stands at on a 0..100 slider.
    int percent() const { return static_cast<int>(std::lround(100.0 * (thumbX - left) / (right - left))); }
    int xAt(double percent) const { return left + static_cast<int>(std::lround(percent / 100.0 * (right - left))); }
};

// Tracks right of `fromX`: rows with a run of at least 200 track pixels (the accent part, the thumb
// and the raised rest), one slider per group of adjacent rows, top to bottom.
std::vector<SliderOnScreen> slidersIn(const QImage& s, int fromX) {
    const auto trackPixel = [&](int x, int y) {
        const QColor c = s.pixelColor(x, y);
        return near(c, accentOnScreen, 12) || near(c, raisedSurfaceOnScreen, 3);
    };
    std::vector<SliderOnScreen> sliders;
    int lastRow = -10;
    for (int y = 0; y < s.height(); ++y) {
        // A run may have gaps of a few pixels: the thumb's smoothed edge over the raised track.
        int bestStart = 0, bestLength = 0, start = -1, last = -10;
        for (int x = fromX; x <= s.width(); ++x) {
            const bool on = x < s.width() && trackPixel(x, y);
            if (on && x - last > 5) start = x;
            if (on) last = x;
            if (start >= 0 && last - start + 1 > bestLength) bestStart = start, bestLength = last - start + 1;
        }
        if (bestLength < 200) continue;
        if (y != lastRow + 1) sliders.push_back({y, bestStart, bestStart + bestLength - 1, 0});
        SliderOnScreen& slider = sliders.back();
        slider.left = std::min(slider.left, bestStart);
        slider.right = std::max(slider.right, bestStart + bestLength - 1);
        lastRow = y;
    }
    for (SliderOnScreen& slider : sliders) {
        // The track is 4 high: its middle is 2 below its first row. The thumb (radius 10) is the
        // only accent 6 above the middle; its run there is centred on the thumb.
        slider.y += 2;
        const int above = slider.y - 6;
        int first = -1, last = -1;
        for (int x = slider.left; x <= slider.right; ++x)
            if (near(s.pixelColor(x, above), accentOnScreen, 12)) {
                if (first < 0) first = x;
                last = x;
            }
        slider.thumbX = first < 0 ? -1 : (first + last) / 2;
    }
    return sliders;
}

// Rows of the section headers' rules in the middle of the content area, top to bottom.
std::vector<int> sectionRules(const QImage& s, int x, const QRect& window) {
    std::vector<int> rows;
    for (int y = window.top(); y < window.bottom(); ++y)
        if (near(s.pixelColor(x, y), accentOverSurface, 10) && (rows.empty() || rows.back() < y - 1)) rows.push_back(y);
    return rows;
}

class SettingsEndToEnd : public DrivenAppTest {};

// The Metronome volume dragged on the Settings screen with the real pointer, then SIGTERM: the
// file holds the value the row showed. The row's text and the thumb both show the mixer's stored
// percentage, so the thumb's place on a shot after the release is what the row showed.
TEST_F(SettingsEndToEnd, AMetronomeVolumeDraggedRightBeforeSigtermIsInThePreferences) {
    const RailOnScreen rail = session.waitForRail(90000);
    ASSERT_FALSE(rail.shot.isNull()) << "the rail never showed\n" << failure();
    const QRect window = rail.window;
    const int contentLeft = rail.contentLeft;
    const int contentCentre = (contentLeft + window.right()) / 2;

    const QPoint settings(window.left() + 40, rail.metronomeY + settingsDestinationIndex * railDestinationHeight);
    ASSERT_TRUE(session.click(settings));
    // The settings tab with its collapsed sections: Mixer's header lies between the first two rules.
    std::vector<int> rules;
    const QImage settingsShot = session.waitFor(
        [&](const QImage& s) {
            const auto selected = selectedRailY(s, window);
            if (!selected || std::abs(*selected - settings.y()) > 4) return false;
            const auto found = sectionRules(s, contentCentre, window);
            const bool steady = found.size() >= 5 && found == rules;
            rules = found;
            return steady;
        },
        30000);
    ASSERT_FALSE(settingsShot.isNull()) << "the settings tab never showed its sections\n" << failure();
    settingsShot.save(shotFolder() + QStringLiteral("/settings_e2e_collapsed.png"));

    ASSERT_TRUE(session.click({contentCentre, (rules[0] + rules[1]) / 2}));
    // The mixer expanded: its five sliders, standing still; the second is the Metronome volume.
    std::vector<SliderOnScreen> sliders;
    const QImage mixerShot = session.waitFor(
        [&](const QImage& s) {
            const auto found = slidersIn(s, contentLeft);
            const bool steady = found.size() == 5 && sliders.size() == 5 && found[1].y == sliders[1].y &&
                                found[1].thumbX == sliders[1].thumbX;
            sliders = found;
            return steady;
        },
        30000);
    ASSERT_FALSE(mixerShot.isNull()) << "the mixer's five sliders never showed\n" << failure();
    const SliderOnScreen metronome = sliders[1];
    ASSERT_GE(metronome.thumbX, metronome.left);
    ASSERT_GE(metronome.right - metronome.left, 300);

    // Press on the thumb, drag in steps past the target and back onto it, release there. 37 % is
    // far from the stored 80 % and from either end; a step is 1 % of a track this wide, several pixels.
    const int target = 37;
    const QString y = QString::number(metronome.y);
    QStringList drag{"mousemove", QString::number(metronome.thumbX), y, "mousedown", "1"};
    for (const double p : {70.0, 55.0, 40.0, 25.0, 30.0, static_cast<double>(target)})
        drag << "sleep" << "0.05" << "mousemove" << QString::number(metronome.xAt(p)) << y;
    drag << "sleep" << "0.05" << "mouseup" << "1";
    ASSERT_TRUE(session.xdotool(drag));

    int shown = -1;
    const QImage released = session.waitFor(
        [&](const QImage& s) {
            const auto found = slidersIn(s, contentLeft);
            if (found.size() != 5 || found[1].thumbX < 0) return false;
            shown = found[1].percent();
            return std::abs(shown - target) <= 1;
        },
        30000);
    released.save(shotFolder() + QStringLiteral("/settings_e2e_dragged.png"));
    ASSERT_FALSE(released.isNull()) << "the thumb never stood at " << target << " % (last " << shown << " %)\n"
                                    << failure();
    EXPECT_EQ(shown, target);

    // SIGTERM right after the release: the shut-down must write the last value.
    const auto exit = app.terminateAndWait(30000);
    ASSERT_TRUE(exit.has_value()) << "no exit within 30 s\n" << failure();
    EXPECT_EQ(*exit, 0) << failure();

    const QString path = findInHome(QStringLiteral("preferences.json"));
    ASSERT_FALSE(path.isEmpty()) << "no preferences.json under the home folder\n" << failure();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(stored.value(QStringLiteral("mixer_metronome_volume")).toInt(-1), shown)
        << QJsonDocument(stored).toJson().toStdString();
}

}  // namespace
}  // namespace orvanta::testing
