#pragma once

#include "core/domain/interval_settings.h"

#include <QString>

#include <chrono>
#include <vector>

namespace orvanta {

// One line of the interval preview: "Interval 2" / "After 01:00 • Change to 130 BPM".
struct MetronomeIntervalPreviewItem {
    QString title;
    QString detail;
    friend bool operator==(const MetronomeIntervalPreviewItem&, const MetronomeIntervalPreviewItem&) = default;
};

// What the first five intervals of a practice run do, and when it stops. Stateless; it only
// previews: the live screen applies the tempo steps itself.
class MetronomeIntervalPreviewBuilder {
public:
    static constexpr int previewedIntervals = 5;

    std::vector<MetronomeIntervalPreviewItem> build(int bpm, const IntervalSettings& settings) const;

    // Whole minutes with at least two digits, a colon and two digits of seconds: "05:30", "299:55".
    static QString durationText(std::chrono::microseconds duration);
};

}  // namespace orvanta
