#pragma once

#include "core/domain/song.h"

#include <QString>

#include <vector>

namespace orvanta {

// One tile of the editor's tempo map: a run of bars with the tempo and meter in force, and the
// tempo change that starts it (empty when none does, as for bar 1 without a change there).
struct TempoMapRow {
    int startBar = 1;
    int endBar = 1;
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    QString tempoChangeId;

    // "tempoMapSegmentTile-<start bar>".
    QString key() const;
    // "Bars <start>-<end>", also for one bar.
    QString title() const;
    // "<bpm> BPM · <beats per bar>/<beat unit>".
    QString subtitle() const;

    friend bool operator==(const TempoMapRow&, const TempoMapRow&) = default;
};

// The tempo map of a song as edited: its rows, or the text that replaces the whole section when
// the song's bars do not make a map ("Tempo map unavailable: <error text>").
struct TempoMapView {
    std::vector<TempoMapRow> rows;
    QString unavailableText;

    bool available() const { return unavailableText.isEmpty(); }
    friend bool operator==(const TempoMapView&, const TempoMapView&) = default;
};

class TempoMapRows {
public:
    // A segment's menu edits the change whose values it shows: of several changes at its start bar,
    // the one later in the song's list (the one the map applies).
    static TempoMapView build(const Song& song);
};

}  // namespace orvanta
