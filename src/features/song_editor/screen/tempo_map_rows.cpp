/*
 * Turns a song into the rows of the editor's tempo map. build takes the segments from
 * TempoMapEvaluator; when the evaluator throws ArgumentError, the view holds only the unavailable
 * text and no rows. Otherwise each segment becomes one row, in the evaluator's order.
 */
#include "features/song_editor/screen/tempo_map_rows.h"

#include "core/errors/orvanta_error.h"
#include "core/timing/tempo_map_evaluator.h"

namespace orvanta {

QString TempoMapRow::key() const { return QStringLiteral("tempoMapSegmentTile-%1").arg(startBar); }

QString TempoMapRow::title() const { return QStringLiteral("Bars %1-%2").arg(startBar).arg(endBar); }

QString TempoMapRow::subtitle() const {
    return QStringLiteral("%1 BPM \u00b7 %2/%3").arg(bpm).arg(beatsPerBar).arg(beatUnit);
}

TempoMapView TempoMapRows::build(const Song& song) {
    TempoMapView view;
    std::vector<TempoMapSegment> segments;
    try {
        segments = TempoMapEvaluator{}.buildSegments(song);
    } catch (const ArgumentError& error) {
        view.unavailableText = QStringLiteral("Tempo map unavailable: ") + error.text();
        return view;
    }
    view.rows.reserve(segments.size());
    for (const auto& segment : segments) {
        TempoMapRow row{segment.startBar, segment.endBar, segment.state.bpm, segment.state.beatsPerBar,
                        segment.state.beatUnit, {}};
        // The loop has no break, so each matching change overwrites the id and the last match in
        // list order stays.
        for (const auto& change : song.tempoChanges)
            if (change.barIndex == segment.startBar) row.tempoChangeId = change.id;
        view.rows.push_back(std::move(row));
    }
    return view;
}

}  // namespace orvanta
