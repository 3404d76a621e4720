/*
 * Checks how a decoded clip is reduced to a LinkedAudioWaveformData: at most 4,800 peaks, each the
 * loudest absolute sample of its bucket, plus a rounded duration. It then checks how
 * LinkedAudioWaveformDrag turns horizontal drags into a clamped offset in milliseconds. The
 * LinkedAudioWaveformPainter tests cover the pure steps first, peakExtent, then place, which picks
 * the peaks that fall inside the strip, then bars, which merges them per pixel column. They end
 * with pixels from an actual paint into a QImage. The same visible window of at most 1,800 ms sets
 * the scale for both drags and painting.
 */
#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_drag.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvanta;

namespace {

// Samples are interleaved, so a clip of `frames` frames needs frames × channels zeros.
ExportAudioClip silentClip(std::size_t frames, int rate, int channels) {
    return ExportAudioClip(std::vector<float>(frames * static_cast<std::size_t>(channels), 0.0f), rate, channels);
}

// A waveform of `count` silent peaks but one, at index `loud`.
LinkedAudioWaveformData oneLoudPeak(int count, int loud, float value, int durationMillis) {
    std::vector<float> peaks(static_cast<std::size_t>(count), 0.0f);
    // A negative `loud` leaves every peak at 0, which gives an all-silent waveform of the given
    // length.
    if (loud >= 0) peaks[static_cast<std::size_t>(loud)] = value;
    return LinkedAudioWaveformData(std::move(peaks), durationMillis);
}

// Accepts the accent colour blended over the panel and rejects the panel itself. At 0.85 over the
// panel, the accent comes out near 0x89, 0x54, 0xDF, which passes every test; the panel's 0x22,
// 0x22, 0x30 fails on blue and red.
bool isAccent(QRgb pixel) { return qAlpha(pixel) > 200 && qBlue(pixel) > 0xC0 && qRed(pixel) > 0x70 && qGreen(pixel) < 0x80; }

QImage painted(QSize size, const std::optional<LinkedAudioWaveformData>& waveform, int offset) {
    // The image is filled transparent, so pixels outside the rounded panel keep alpha 0 and tests
    // can tell them apart from the panel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LinkedAudioWaveformPainter::paint(painter, QSizeF(size), waveform, offset);
    painter.end();
    // Converting to non-premultiplied ARGB32 means the channel values the tests read are not
    // scaled by alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Bucket size grows so that the peak count stays at or below 4,800. For example, 96,000 frames
// give 20 a bucket, so frame 39 ends bucket 1 and frame 40 starts bucket 2. 4,801 frames give
// buckets of 2, hence 2,401 peaks. Four minutes at 44.1 kHz is 10,584,000 frames, or 2,205 a peak.
// Magnitudes are clamped to 1, NaNs are skipped, and 1,999 frames at 2 kHz is 999.5 ms, which
// rounds to 1000.
TEST(LinkedAudioWaveformDataTest, ReducesClipsToBucketsOfTheLoudestSample) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        ExportAudioClip clip;
        std::size_t peaks;
        int durationMillis;
        std::vector<std::pair<std::size_t, float>> expected;  // peak index, value
    } cases[] = {
        {"4,800 mono frames: one frame a peak", silentClip(4800, 48000, 1), 4800, 100, {{0, 0.0f}}},
        {"96,000 mono frames: 20 frames a peak", [] {
             std::vector<float> s(96000, 0.0f);
             s[39] = -0.5f;  // the last frame of the second bucket
             s[40] = 0.25f;  // the first frame of the third
             return ExportAudioClip(std::move(s), 48000, 1);
         }(), 4800, 2000, {{0, 0.0f}, {1, 0.5f}, {2, 0.25f}}},
        {"4,801 frames: buckets of 2", silentClip(4801, 48000, 1), 2401, 100, {}},
        {"stereo, loudest sample -1.3 on the right", ExportAudioClip({0.1f, 0.2f, 0.3f, -1.3f}, 48000, 2), 2, 0,
         {{0, 0.2f}, {1, 1.0f}}},
        {"not-a-number samples are ignored", ExportAudioClip({nan, 0.2f, nan, nan}, 1000, 2), 2, 2,
         {{0, 0.2f}, {1, 0.0f}}},
        {"infinite samples give 1", ExportAudioClip({-inf, 0.1f}, 1000, 1), 2, 2, {{0, 1.0f}, {1, 0.1f}}},
        {"one frame: under a millisecond", ExportAudioClip({0.7f}, 44100, 1), 1, 0, {{0, 0.7f}}},
        {"a trailing half frame is not a frame", ExportAudioClip({0.1f, 0.1f, 0.9f}, 1000, 2), 1, 1, {{0, 0.1f}}},
        {"empty clip", ExportAudioClip({}, 44100, 2), 0, 0, {}},
        {"no sample rate", ExportAudioClip({0.5f}, 0, 1), 1, 0, {{0, 0.5f}}},
        {"4 minutes at 44.1 kHz: 2,205 frames a peak", silentClip(4 * 60 * 44100, 44100, 2), 4800, 240000, {}},
        {"duration rounds to the nearest millisecond", silentClip(1999, 2000, 1), 1999, 1000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto waveform = LinkedAudioWaveformData::fromClip(c.clip);
        EXPECT_EQ(waveform.peaks().size(), c.peaks);
        EXPECT_EQ(waveform.durationMillis(), c.durationMillis);
        for (const auto& [index, value] : c.expected) {
            // The ASSERT stops a case before indexing past the end when fewer peaks were produced
            // than expected.
            ASSERT_LT(index, waveform.peaks().size());
            EXPECT_FLOAT_EQ(waveform.peaks()[index], value) << "peak " << index;
        }
    }
}

// The window is the duration capped at 1,800 ms and never below 1 ms, so a 0 ms waveform still
// gives a nonzero divisor. sameAs compares identity: a copy shares it, while an equal-valued new
// waveform does not.
TEST(LinkedAudioWaveformDataTest, ShowsAtMostTheFirst1800MillisecondsAcrossTheStrip) {
    EXPECT_EQ(LinkedAudioWaveformData({}, 10000).visibleWindowMillis(), 1800);
    EXPECT_EQ(LinkedAudioWaveformData({}, 1000).visibleWindowMillis(), 1000);
    EXPECT_EQ(LinkedAudioWaveformData({}, 0).visibleWindowMillis(), 1);
    const LinkedAudioWaveformData a({0.5f}, 10);
    const LinkedAudioWaveformData copy = a;
    EXPECT_TRUE(copy.sameAs(a));
    EXPECT_FALSE(LinkedAudioWaveformData({0.5f}, 10).sameAs(a));  // equal values, another waveform
}

// The strip's full width spans 0.35 of the visible window: 0.35 × 1,800 = 630 ms on a 10 s clip,
// and 350 ms on a 1 s clip. So 250 of 500 px from 2,000 gives 2,315. Results are clamped to 0
// through the duration, and a start already past the end clamps to 1,000. With no width, no
// waveform or a 0 ms waveform, there is no offset.
TEST(LinkedAudioWaveformDragTest, TurnsTheDraggedDistanceIntoAClampedOffset) {
    const LinkedAudioWaveformData tenSeconds({0.5f}, 10000);
    const LinkedAudioWaveformData oneSecond({0.5f}, 1000);
    const struct {
        const char* name;
        std::optional<LinkedAudioWaveformData> waveform;
        int start;
        std::vector<double> moves;
        double width;
        std::optional<int> expected;
    } cases[] = {
        {"half the width right on a 10 s clip", tenSeconds, 2000, {250.0}, 500.0, 2315},
        {"moves add up", tenSeconds, 2000, {100.0, 100.0, 50.0}, 500.0, 2315},
        {"to the left below 0", tenSeconds, 100, {-250.0}, 500.0, 0},
        {"the whole width: 630 ms", tenSeconds, 0, {500.0}, 500.0, 630},
        {"a 1 s clip moves by 0.35 of a second", oneSecond, 500, {500.0}, 500.0, 850},
        {"past the end", oneSecond, 900, {1000.0}, 500.0, 1000},
        {"a start offset beyond the file is clamped", oneSecond, 5000, {1.0}, 500.0, 1000},
        {"rounded to the nearest millisecond", tenSeconds, 0, {1.0}, 500.0, 1},  // 1.26 ms
        {"no width", tenSeconds, 2000, {10.0}, 0.0, std::nullopt},
        {"no waveform", std::nullopt, 2000, {10.0}, 500.0, std::nullopt},
        {"a 0 ms waveform takes no drags", LinkedAudioWaveformData({}, 0), 2000, {10.0}, 500.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto drag = LinkedAudioWaveformDrag::begin(c.start);
        std::optional<int> offset;
        // Each move returns a new drag state that replaces the old one; the distances add up from
        // the start offset, so 100 + 100 + 50 px lands where one 250 px move does.
        for (const double dx : c.moves) {
            auto update = drag.moved(dx, c.width, c.waveform);
            drag = update.drag;
            offset = update.offsetMillis;
        }
        EXPECT_EQ(offset, c.expected);
    }
    // A drag created by end() ignores moves, even on a waveform where a begun drag would produce
    // an offset.
    EXPECT_EQ(LinkedAudioWaveformDrag::end().moved(10.0, 500.0, tenSeconds).offsetMillis, std::nullopt);
}

// Extent is linear in loudness, 0.42 of the height for a full peak (0.42 × 132 = 55.44). It is
// raised to 3 px for any nonzero peak, stays 0 for silence, and is capped at half the height, so a
// 4 px strip gives 2.
TEST(LinkedAudioWaveformPainterTest, PeakLinesAreAtLeast3PixelsHighUnlessSilent) {
    EXPECT_DOUBLE_EQ(LinkedAudioWaveformPainter::peakExtent(0.001f, 132), 3.0);
    EXPECT_NEAR(LinkedAudioWaveformPainter::peakExtent(1.0f, 132), 55.44, 1e-9);
    EXPECT_NEAR(LinkedAudioWaveformPainter::peakExtent(0.5f, 132), 27.72, 1e-6);
    EXPECT_DOUBLE_EQ(LinkedAudioWaveformPainter::peakExtent(0.0f, 132), 0.0);
    EXPECT_DOUBLE_EQ(LinkedAudioWaveformPainter::peakExtent(1.0f, 4), 2.0);  // never beyond the strip
}

// placement gives the range first to end of peaks to draw and each peak's x as firstX + slot × k.
// Only the neighbours beyond a 1 px margin on each side are left out. Offsets past the end are
// clamped, so 99,999 on a 10 s clip places like 10,000.
TEST(LinkedAudioWaveformPainterTest, PlacesOnlyThePeaksInsideTheStrip) {
    const double width = 1000;
    const struct {
        const char* name;
        LinkedAudioWaveformData waveform;
        int offset;
    } cases[] = {
        {"10 s, offset 0", oneLoudPeak(4800, -1, 0, 10000), 0},
        {"10 s, in the middle", oneLoudPeak(4800, -1, 0, 10000), 5000},
        {"10 s, at the end", oneLoudPeak(4800, -1, 0, 10000), 10000},
        {"offset beyond the end counts as the end", oneLoudPeak(4800, -1, 0, 10000), 99999},
        {"1 s: the whole clip", oneLoudPeak(1000, -1, 0, 1000), 500},
        {"4 minutes", oneLoudPeak(4800, -1, 0, 240000), 120000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement = LinkedAudioWaveformPainter::place(c.waveform, c.offset, width);
        ASSERT_TRUE(placement);
        const auto x = [&](int k) { return placement->firstX + placement->slot * k; };
        EXPECT_LT(placement->first, placement->end);
        EXPECT_GE(x(placement->first), -1.0);
        EXPECT_LE(x(placement->end - 1), width + 1.0);
        if (placement->first > 0) EXPECT_LT(x(placement->first - 1), -1.0);
        if (placement->end < c.waveform.peakCount()) EXPECT_GT(x(placement->end), width + 1.0);
        // The file's point at the offset is under the centre.
        const double position = std::clamp(c.offset / double(c.waveform.durationMillis()), 0.0, 1.0);
        // Peak k spans slot × k − slot/2 to slot × k + slot/2 from firstX, so the fraction
        // `position` of the whole clip lies at firstX − slot/2 + position × slot × peakCount,
        // which must equal the strip's centre.
        EXPECT_NEAR(placement->firstX - placement->slot / 2 + position * placement->slot * c.waveform.peakCount(),
                    width / 2, 1e-6);
    }
    // No placement exists without a waveform, without peaks, or with a 0 ms duration.
    EXPECT_FALSE(LinkedAudioWaveformPainter::place(std::nullopt, 0, width));
    EXPECT_FALSE(LinkedAudioWaveformPainter::place(LinkedAudioWaveformData({}, 1000), 0, width));
    EXPECT_FALSE(LinkedAudioWaveformPainter::place(LinkedAudioWaveformData({0.5f}, 0), 0, width));
}

TEST(LinkedAudioWaveformPainterTest, DrawsAtMostOneBarPerPixelColumn) {
    const double width = 1000, height = 132;
    std::vector<float> loudness(4800);
    // Loudness steps 0, 1/6 … 1 over every seven peaks, so peaks sharing a column differ and the
    // bar has to take the loudest of them.
    for (std::size_t i = 0; i < loudness.size(); ++i) loudness[i] = static_cast<float>(i % 7) / 6.0f;
    const struct {
        const char* name;
        LinkedAudioWaveformData waveform;
        int offset;
        double pixelRatio;
        bool onePerPeak;
    } cases[] = {
        {"1.8 s of 4,800 peaks: all in view, 5 a column", LinkedAudioWaveformData(loudness, 1800), 900, 1.0, false},
        {"the same on a device of 2 pixels a point", LinkedAudioWaveformData(loudness, 1800), 900, 2.0, false},
        {"10 s of 1,000 peaks: 5.6 px apart", oneLoudPeak(1000, 500, 0.5f, 10000), 5005, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement = LinkedAudioWaveformPainter::place(c.waveform, c.offset, width);
        ASSERT_TRUE(placement);
        const auto bars = LinkedAudioWaveformPainter::bars(c.waveform, *placement, height, c.pixelRatio);
        const auto column = [&](double x) { return std::floor(x * c.pixelRatio); };
        // The bound allows one bar per device pixel column plus a small margin for partial columns
        // at the edges.
        EXPECT_LE(bars.size(), static_cast<std::size_t>(width * c.pixelRatio) + 3);
        if (c.onePerPeak) {
            // With 1,000 peaks over 10 s, the slot is 1000 px × 10 ms / 1,800 ms ≈ 5.6 px, so no
            // two peaks share a column and each gets its own bar.
            EXPECT_EQ(bars.size(), static_cast<std::size_t>(placement->end - placement->first));
        }
        // Every peak in view is in the bar of its column, which is as high as its loudest peak.
        std::size_t bar = 0;
        for (int k = placement->first; k < placement->end; ++k) {
            const double x = placement->firstX + placement->slot * k;
            while (bar < bars.size() && column(bars[bar].left) < column(x)) ++bar;
            ASSERT_LT(bar, bars.size()) << k;
            EXPECT_EQ(column(bars[bar].left), column(x)) << k;
            EXPECT_GE(x, bars[bar].left);
            EXPECT_LE(x, bars[bar].right);
            EXPECT_GE(bars[bar].extent, LinkedAudioWaveformPainter::peakExtent(c.waveform.peaks()[k], height)) << k;
        }
        // Strictly increasing columns prove that no two bars share a pixel column.
        for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_LT(column(bars[i - 1].right), column(bars[i].left));
    }
}

TEST(LinkedAudioWaveformPainterTest, OverlappingPeaksKeepTheOneOpacity) {
    // 4,800 full peaks across 1000 px overlap one another: the strip shows the accent at 0.85
    // over the panel, never more opaque where lines cross.
    const QSize size(1000, 132);
    const QImage image = painted(size, LinkedAudioWaveformData(std::vector<float>(4800, 1.0f), 1800), 900);
    // Source-over blending at 0.85: panel + 0.85 × (accent − panel) for each channel, checked at
    // three columns and allowed 2 levels of rounding.
    const auto expected = [](int panel, int accent) { return panel + 0.85 * (accent - panel); };
    for (const int x : {200, 333, 640}) {
        const QColor c = image.pixelColor(x, 40);
        EXPECT_NEAR(c.red(), expected(0x22, 0x9B), 2) << x;
        EXPECT_NEAR(c.green(), expected(0x22, 0x5D), 2) << x;
        EXPECT_NEAR(c.blue(), expected(0x30, 0xFF), 2) << x;
    }
}

TEST(LinkedAudioWaveformPainterTest, DrawsThePeakAtTheOffsetUnderTheCentre) {
    // 1,000 peaks over 10 s: peak k covers 10k..10k+10 ms, so an offset of 10k + 5 centres it.
    const QSize size(1000, 132);
    const int h2 = size.height() / 2;
    for (const int k : {120, 500, 731}) {
        SCOPED_TRACE(k);
        const QImage image = painted(size, oneLoudPeak(1000, k, 0.5f, 10000), 10 * k + 5);
        // The loud peak is 0.5, which gives 27.72 px above and below the centre line, so it
        // reaches 20 px either side of it.
        EXPECT_TRUE(isAccent(image.pixel(500, h2 - 20))) << std::hex << image.pixel(500, h2 - 20);
        EXPECT_TRUE(isAccent(image.pixel(499, h2 + 20)));
        // Neighbouring peaks are silent and about 5.6 px away, so columns 4 or 5 px off the
        // centre, and far ones, show no accent.
        for (const int x : {495, 504, 300, 700}) EXPECT_FALSE(isAccent(image.pixel(x, h2 - 20))) << x;
    }
}

TEST(LinkedAudioWaveformPainterTest, DrawsAQuietPeak3PixelsEachSideOfTheCentreLine) {
    const QSize size(1000, 132);
    const int h2 = size.height() / 2;
    // A loudness of 0.001 would give a fraction of a pixel; the 3 px minimum keeps it visible
    // either side of the centre line.
    const QImage image = painted(size, oneLoudPeak(1000, 500, 0.001f, 10000), 5005);
    for (const int dy : {-2, 0, 2}) EXPECT_TRUE(isAccent(image.pixel(500, h2 + dy))) << dy;
    for (const int dy : {-6, 6, -20}) EXPECT_FALSE(isAccent(image.pixel(500, h2 + dy))) << dy;
}

TEST(LinkedAudioWaveformPainterTest, KeepsThePeaksInsideTheRoundedPanel) {
    // A low strip so that full peaks reach into the corners' curves.
    const QSize size(200, 40);
    // With offset 0, the file's start sits under the centre, so the left half of the strip has no
    // peaks.
    const QImage image = painted(size, LinkedAudioWaveformData(std::vector<float>(4800, 1.0f), 10000), 0);
    EXPECT_EQ(qAlpha(image.pixel(199, 4)), 0);   // outside the right corner's curve
    EXPECT_TRUE(isAccent(image.pixel(150, 4)));  // full peaks right of the centre
    EXPECT_FALSE(isAccent(image.pixel(60, 10)));  // nothing before the file starts
    EXPECT_EQ(qAlpha(image.pixel(60, 10)), 255);   // but the panel (between grid lines)
    const QColor panel = image.pixelColor(60, 10);
    EXPECT_EQ(panel.rgb(), QColor::fromRgba(0xFF222230).rgb());
}

TEST(LinkedAudioWaveformPainterTest, DrawsOnlyPanelAndGridWithoutPeaks) {
    const QSize size(800, 132);
    // The three inputs are no waveform, a waveform without peaks, and peaks with a 0 ms duration;
    // none can be placed, so only the panel and grid are drawn.
    for (const auto& waveform : {std::optional<LinkedAudioWaveformData>(), std::optional(LinkedAudioWaveformData({}, 5000)),
                                 std::optional(LinkedAudioWaveformData({1.0f, 1.0f}, 0))}) {
        const QImage image = painted(size, waveform, 0);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // the rounded corner
        EXPECT_EQ(image.pixelColor(50, 30).rgb(), QColor::fromRgba(0xFF222230).rgb());
        // The grid: eighths and the centre line, faint.
        const QColor grid = image.pixelColor(100, 30);
        EXPECT_NE(grid.rgb(), QColor::fromRgba(0xFF222230).rgb());
        EXPECT_LT(grid.red(), 0x40);
        EXPECT_NE(image.pixelColor(50, 66).rgb(), QColor::fromRgba(0xFF222230).rgb());
        EXPECT_FALSE(isAccent(image.pixel(400, 40)));
    }
}
