#pragma once

#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"

#include <QColor>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace orvanta {

// Draws the offset strip: a rounded panel, an eighths grid, and the peaks placed so that the
// point of the file at the offset lies under the centre of the strip. Only the peaks that fall
// inside the strip are drawn, and never more than one bar per pixel column, so neither a long
// file nor a short one with thousands of peaks across the strip costs more than its width.
class LinkedAudioWaveformPainter {
public:
    static constexpr double kCornerRadius = 16.0;
    static constexpr double kPeakLineWidth = 2.0;
    static constexpr double kMinimumPeakExtent = 3.0;
    static inline const QColor kPanelColor = QColor::fromRgba(0xFF222230);
    static inline const QColor kGridColor = QColor::fromRgba(0xFF6B6B88);
    static inline const QColor kPeakColor = QColor::fromRgba(0xFF9B5DFF);
    static constexpr double kGridOpacity = 0.2;
    static constexpr double kPeakOpacity = 0.85;

    // Where the peaks go in a strip of a given width: peak k is centred at firstX + k × slot.
    struct Placement {
        double firstX = 0.0;
        double slot = 0.0;
        // The peaks inside the strip (a line's round ends reach 1 px beyond its x): [first, end).
        int first = 0;
        int end = 0;
    };
    // None when there is nothing to place (no waveform, no peaks, 0 ms).
    static std::optional<Placement> place(const std::optional<LinkedAudioWaveformData>& waveform, int offsetMillis,
                                          double width);
    // Half the height of a peak's line: 0 for silence (a dot on the centre line), else
    // height × 0.42 × peak within 3..height / 2.
    static double peakExtent(float peak, double height);

    // One vertical line with round ends, 2 px wide, from height / 2 − extent to height / 2 +
    // extent: a peak at x = left = right, or the peaks whose centres share one pixel column, from
    // the first centre to the last at the loudest one's extent.
    struct Bar {
        double left = 0.0;
        double right = 0.0;
        double extent = 0.0;
        bool operator==(const Bar&) const = default;
    };
    // The bars of the peaks in view, left to right, at most one per column of a device with
    // `pixelRatio` device pixels to the logical one.
    static std::vector<Bar> bars(const LinkedAudioWaveformData& waveform, const Placement& placement, double height,
                                 double pixelRatio);

    static void paint(QPainter& painter, QSizeF size, const std::optional<LinkedAudioWaveformData>& waveform,
                      int offsetMillis);
};

}  // namespace orvanta
