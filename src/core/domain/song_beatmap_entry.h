#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/enum_names.h"
#include "core/domain/song_beatmap_audio_cue_trigger.h"
#include "core/domain/song_beatmap_event.h"
#include "core/domain/subdivision.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

enum class SongBeatmapBarKind { countIn, notation, alternativeEnding };

template <>
struct EnumNames<SongBeatmapBarKind> {
    static constexpr std::string_view typeName = "SongBeatmapBarKind";
    static constexpr std::array<std::string_view, 3> names{"countIn", "notation", "alternativeEnding"};
};

// One played bar.
//   countIn:           label "-N".."-1", pass 1, no notation bar, no loop or ending references, no events
//   notation:          label "<bar>" in pass 1, "<bar>.<pass>" later; notationBarIndex the bar
//   alternativeEnding: label "<loop number>.<ending bar>.<pass>"; notationBarIndex the loop's endBar;
//                      loopId, alternativeEndingId and alternativeEndingBarIndex set
struct SongBeatmapEntry {
    int playbackBarIndex = 1;  // position in play order, from 1
    QString barLabel;
    SongBeatmapBarKind barKind = SongBeatmapBarKind::notation;
    int repeatPass = 1;
    std::optional<int> notationBarIndex;
    std::optional<QString> loopId;
    std::optional<QString> alternativeEndingId;
    std::optional<int> alternativeEndingBarIndex;  // 1..lengthBars
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    Subdivision subdivision = Subdivision::one;
    std::vector<AccentLevel> accentPattern;  // its length need not equal beatsPerBar
    std::vector<SongBeatmapEvent> events;    // shown when the bar starts
    std::vector<SongBeatmapAudioCueTrigger> audioCueTriggers;  // sounded when the bar starts

    friend bool operator==(const SongBeatmapEntry&, const SongBeatmapEntry&) = default;
};

}  // namespace orvanta
