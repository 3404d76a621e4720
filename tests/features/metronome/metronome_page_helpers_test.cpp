/*
 * Tests small pure helpers of the metronome page. MetronomeDurationField turns typed text into a
 * bounded number and formats minutes and seconds. TapTempoButtonMotion supplies animation curves
 * over a progress value t from 0 to 1. MetronomeScreenView derives the page's texts and button
 * states from a MetronomeScreenState. The expected numbers are written as the curve formulas
 * themselves, so each case shows the shape it pins down.
 */
#include "features/metronome/metronome_duration_field.h"
#include "features/metronome/metronome_screen_view.h"
#include "features/metronome/tap_tempo_button_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using M = TapTempoButtonMotion;

TEST(MetronomeDurationField, ReadsASignedNumberAndClampsItToTheField) {
    // As these cases show, surrounding spaces are ignored and a leading "+" is accepted. Any other
    // character, such as an inner space, trailing letters or a non-ASCII digit, makes the whole
    // text read as 0. Negative values become 0, and anything above 59, including numbers too large
    // for an int, becomes 59.
    const std::vector<std::pair<QString, int>> cases{
        {"", 0},    {"x", 0},    {"-5", 0},   {"12abc", 0}, {" 7 ", 7},   {"999999999999", 59},
        {"75", 59}, {"+8", 8},   {"-", 0},    {"05", 5},    {"1 2", 0},   {"\u0663", 0},  // Arabic-Indic three
        {"59", 59}, {"0", 0},    {"-99999999999999", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(MetronomeDurationField::parse(text), value);
    }
    // Minutes are shown without padding, while seconds always have two digits.
    EXPECT_EQ(MetronomeDurationField::minutesText(5), "5");
    EXPECT_EQ(MetronomeDurationField::secondsText(5), "05");
    EXPECT_EQ(MetronomeDurationField::secondsText(0), "00");
}

TEST(TapTempoButtonMotion, CurvesHitTheirEndsAndShapes) {
    struct Case {
        double t;
        double press, detectedScale, plainScale, detectedOpacity, plainOpacity;
    };
    // The press curve eases out exponentially with a rate of 10 per unit of t: at t = 0.5 the
    // exponent is -5, and at t = 0.125 it is -1.25.
    const double expoHalf = 1.0 - std::pow(2.0, -5.0);
    // The feedback scale eases out cubically toward an extra 0.46 when a tempo was detected and
    // 0.32 otherwise. Opacity reaches half its peak at t = 0.125 and its peak (0.34 or 0.22) at t
    // = 0.25, then falls back to 0 by t = 1.
    const std::vector<Case> cases{
        {0.0, 1.0, 1.0, 1.0, 0.0, 0.0},
        {0.125, 1.0 - 0.05 * (1.0 - std::pow(2.0, -1.25)), 1.0 + 0.46 * (1.0 - std::pow(0.875, 3)),
         1.0 + 0.32 * (1.0 - std::pow(0.875, 3)), 0.34 * 0.5, 0.22 * 0.5},
        {0.25, 1.0 - 0.05 * (1.0 - std::pow(2.0, -2.5)), 1.0 + 0.46 * (1.0 - std::pow(0.75, 3)),
         1.0 + 0.32 * (1.0 - std::pow(0.75, 3)), 0.34, 0.22},
        {0.5, 1.0 - 0.05 * expoHalf, 1.0 + 0.46 * 0.875, 1.0 + 0.32 * 0.875, 0.34 * (1.0 - 4.0 / 27.0),
         0.22 * (1.0 - 4.0 / 27.0)},
        {1.0, 0.95, 1.46, 1.32, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_DOUBLE_EQ(M::pressScale(c.t), c.press);
        EXPECT_DOUBLE_EQ(M::feedbackScale(c.t, true), c.detectedScale);
        EXPECT_DOUBLE_EQ(M::feedbackScale(c.t, false), c.plainScale);
        EXPECT_NEAR(M::feedbackOpacity(c.t, true), c.detectedOpacity, 1e-12);
        EXPECT_NEAR(M::feedbackOpacity(c.t, false), c.plainOpacity, 1e-12);
    }
    // Feedback is hidden only at exactly t = 0, and any progress above it makes it visible.
    EXPECT_FALSE(M::feedbackVisible(0.0));
    EXPECT_TRUE(M::feedbackVisible(0.01));
    EXPECT_EQ(M::feedbackGlowBlur(true), 24.0);
    EXPECT_EQ(M::feedbackGlowBlur(false), 16.0);
}

TEST(MetronomeScreenView, ShowsTheRecordInThePagesWords) {
    const auto initial = MetronomeScreenView(MetronomeScreenState::initial());
    EXPECT_EQ(initial.tapHint(), "Tap 4x to detect tempo");
    EXPECT_FALSE(initial.intervalModeEnabled());
    EXPECT_TRUE(initial.intervalPreview().isEmpty());
    // The hint counts down from four taps: one tap leaves 3. The text keeps "taps" even for 1.
    // From the fourth tap on, it reads "Tempo detected".
    EXPECT_EQ(MetronomeScreenView::tapHintText(1), "3 taps left");
    EXPECT_EQ(MetronomeScreenView::tapHintText(3), "1 taps left");
    EXPECT_EQ(MetronomeScreenView::tapHintText(4), "Tempo detected");
    EXPECT_EQ(MetronomeScreenView::tapHintText(8), "Tempo detected");

    const auto edge = [](int bpm) { return MetronomeScreenView(MetronomeScreenState::initial().copyWith({.bpm = bpm})); };
    // The tempo buttons disable at the range ends of 20 and 320 BPM.
    EXPECT_FALSE(edge(20).canDecrementBpm());
    EXPECT_TRUE(edge(20).canIncrementBpm());
    EXPECT_FALSE(edge(320).canIncrementBpm());

    const auto on = MetronomeScreenView(MetronomeScreenState::initial().copyWith(
        {.intervalSettings = IntervalSettings{65s, false, 5, std::nullopt}}));
    // An interval of 65 s splits into 1 minute and 5 seconds. A maximum of 605 s splits into 10
    // and 5 in the same way.
    EXPECT_EQ(on.intervalMinutes(), 1);
    EXPECT_EQ(on.intervalSeconds(), 5);
    EXPECT_EQ(on.bpmStepSubtitle(), "Disabled");
    EXPECT_EQ(on.maximumDurationSubtitle(), "Runs until you stop it manually.");
    EXPECT_EQ(on.intervalPreview().size(), 5);

    const auto stepped = MetronomeScreenView(MetronomeScreenState::initial().copyWith(
        {.intervalSettings = IntervalSettings{60s, true, 5, 605s}}));
    EXPECT_EQ(stepped.bpmStepSubtitle(), "Changes by 5 BPM each interval.");
    EXPECT_EQ(stepped.maximumDurationSubtitle(), "Stops after the selected total duration.");
    EXPECT_EQ(stepped.maximumDurationMinutes(), 10);
    EXPECT_EQ(stepped.maximumDurationSeconds(), 5);
}

}  // namespace
}  // namespace orvanta
