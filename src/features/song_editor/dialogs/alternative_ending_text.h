#pragma once

#include "core/domain/song.h"

#include <QString>

namespace orvanta {

// The titles and subtitles of an alternative ending's list rows.
namespace alternative_ending_text {

// "Bar 3" / "96 BPM · 3/4"
QString tempoChangeTitle(const SongTempoChange& change);
QString tempoChangeSubtitle(const SongTempoChange& change);
// "Break · Bar 2" / "No audio cue", "Voice · 1 bars before"
QString songEventTitle(const SongEvent& event);
QString songEventSubtitle(const SongEvent& event);
// "Bar 1" / "+1 subdivision · H N L M · Pass 2"
QString beatPatternTitle(const SongBarBeatPattern& pattern);
QString beatPatternSubtitle(const SongBarBeatPattern& pattern);

}  // namespace alternative_ending_text

}  // namespace orvanta
