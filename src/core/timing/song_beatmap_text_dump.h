#pragma once

#include "core/domain/song_beatmap.h"

#include <QString>

namespace orvanta {

// A readable dump of a beatmap for golden tests and debugging: one line per played bar, then one
// indented line per event and per cue trigger, in their order. For example:
//
//   3 "1" notation pass=1 bar=1 tempo=120 meter=4/4 subdivision=one accents=HNNN
//     event loopStart l1 "Loop start (1/2)" loop=1-4 iteration=1/2 source=1
//     cue e1 "Verse" from "5" midPulse volume=80
//   7 "1.1.1" alternativeEnding pass=1 bar=4 loop=l1 ending=x1 endingBar=1 tempo=90 meter=3/4 ...
//
// Optional fields are shown only when set; an event's bar label only when it differs from its bar's.
QString songBeatmapTextDump(const SongBeatmap& beatmap);

}  // namespace orvanta
