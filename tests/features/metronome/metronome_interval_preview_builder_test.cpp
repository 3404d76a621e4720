/*
 * Checks the preview text that MetronomeIntervalPreviewBuilder produces for interval training. The
 * table runs through step on or off, maximum durations at, between and beyond the intervals,
 * clamping at 320 BPM, and time formatting. lines() flattens each preview item into "title /
 * detail" so whole previews can be compared as string lists. The expectations show that at most
 * five intervals are listed. They also show that a "Stop playback" line follows only when the
 * maximum ends before the fifth interval.
 */
#include "features/metronome/metronome_interval_preview_builder.h"

#include <QStringList>

#include "features/metronome/metronome_controller_fakes.h"

#include <gtest/gtest.h>

#include <climits>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

QStringList lines(int bpm, IntervalSettings settings) {
    QStringList out;
    // Flattening to one string per item means any change in wording, order or count makes the list
    // comparison fail.
    for (const auto& item : MetronomeIntervalPreviewBuilder{}.build(bpm, settings)) out << item.title + " / " + item.detail;
    return out;
}

IntervalSettings settings(std::chrono::seconds interval, bool step, int bpmStep,
                          std::optional<std::chrono::seconds> max = std::nullopt) {
    // The maximum is optional, so it is set only when the caller passes one.
    IntervalSettings s{interval, step, bpmStep, std::nullopt};
    if (max) s.maxDuration = *max;
    return s;
}

TEST(MetronomeIntervalPreviewBuilder, ListsUpToFiveIntervalsAndAnEarlyStop) {
    struct Case {
        const char* behaviour;
        int bpm;
        IntervalSettings settings;
        QStringList expected;
    };
    // In the stepped case, 30 s intervals with a +5 step from 120 give 125, 130 and 135. The 90 s
    // maximum coincides with the third interval, so a stop line after 01:30 ends the list.
    const std::vector<Case> cases{
        {"step off, no maximum", 120, settings(60s, false, 5),
         {"Interval 1 / After 01:00 • Keep 120 BPM", "Interval 2 / After 02:00 • Keep 120 BPM",
          "Interval 3 / After 03:00 • Keep 120 BPM", "Interval 4 / After 04:00 • Keep 120 BPM",
          "Interval 5 / After 05:00 • Keep 120 BPM"}},
        {"step on, maximum at the third interval", 120, settings(30s, true, 5, 90s),
         {"Interval 1 / After 00:30 • Change to 125 BPM", "Interval 2 / After 01:00 • Change to 130 BPM",
          "Interval 3 / After 01:30 • Change to 135 BPM", "Stop playback / After 01:30"}},
        {"maximum between intervals", 120, settings(60s, false, 5, 150s),
         {"Interval 1 / After 01:00 • Keep 120 BPM", "Interval 2 / After 02:00 • Keep 120 BPM",
          "Stop playback / After 02:30"}},
        {"maximum shorter than the interval", 120, settings(120s, false, 5, 60s), {"Stop playback / After 01:00"}},
        {"sums clamp to 320", 315, settings(60s, true, 10),
         {"Interval 1 / After 01:00 • Change to 320 BPM", "Interval 2 / After 02:00 • Change to 320 BPM",
          "Interval 3 / After 03:00 • Change to 320 BPM", "Interval 4 / After 04:00 • Change to 320 BPM",
          "Interval 5 / After 05:00 • Change to 320 BPM"}},
        {"maximum beyond five intervals adds no stop line", 120, settings(60s, false, 5, 3600s),
         {"Interval 1 / After 01:00 • Keep 120 BPM", "Interval 2 / After 02:00 • Keep 120 BPM",
          "Interval 3 / After 03:00 • Keep 120 BPM", "Interval 4 / After 04:00 • Keep 120 BPM",
          "Interval 5 / After 05:00 • Keep 120 BPM"}},
        {"maximum exactly at the fifth interval adds no stop line", 120, settings(60s, false, 5, 300s),
         {"Interval 1 / After 01:00 • Keep 120 BPM", "Interval 2 / After 02:00 • Keep 120 BPM",
          "Interval 3 / After 03:00 • Keep 120 BPM", "Interval 4 / After 04:00 • Keep 120 BPM",
          "Interval 5 / After 05:00 • Keep 120 BPM"}},
        {"the int maximum as a step clamps without overflow", 120, settings(60s, true, INT_MAX, 60s),
         {"Interval 1 / After 01:00 • Change to 320 BPM", "Stop playback / After 01:00"}},
        {"hundreds of minutes show every digit", 120, settings(59min + 59s, false, 5),
         {"Interval 1 / After 59:59 • Keep 120 BPM", "Interval 2 / After 119:58 • Keep 120 BPM",
          "Interval 3 / After 179:57 • Keep 120 BPM", "Interval 4 / After 239:56 • Keep 120 BPM",
          "Interval 5 / After 299:55 • Keep 120 BPM"}},
    };
    // Starting with 315 BPM and a step of 10, the first sum is 325, which shows as 320, and every
    // later interval stays at 320. A step of INT_MAX added to 120 would overflow an int, yet it
    // also shows as 320. Times are written as minutes and seconds with no hour field: 59:59
    // doubled gives 119:58.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EXPECT_EQ(lines(c.bpm, c.settings), c.expected);
    }
}

}  // namespace
}  // namespace orvanta
