#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/domain/song_bar_beat_pattern.h"
#include "core/domain/song_event.h"
#include "core/domain/song_loop.h"
#include "core/domain/song_tempo_change.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// A song: its notation bars 1..endBar with tempo map, loops, events, beat patterns and backing audio.
// Fields accept any value; ranges are enforced when a song is written.
struct Song {
    QString id;
    QString title;
    QDateTime createdAt;  // local; lists sort by it, newest first
    int startBpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    int countInBars = 0;
    int endBar = 1;
    std::vector<SongTempoChange> tempoChanges;  // in no required order
    std::vector<SongLoop> loops;                // in no required order
    std::vector<SongEvent> songEvents;
    std::vector<SongBarBeatPattern> beatPatterns;
    std::optional<LinkedAudioFile> linkedAudio;

    struct Changes {
        std::optional<QString> title;
        std::optional<int> startBpm;
        std::optional<int> beatsPerBar;
        std::optional<int> beatUnit;
        std::optional<int> countInBars;
        std::optional<int> endBar;
        std::optional<std::vector<SongTempoChange>> tempoChanges;
        std::optional<std::vector<SongLoop>> loops;
        std::optional<std::vector<SongEvent>> songEvents;
        std::optional<std::vector<SongBarBeatPattern>> beatPatterns;
        std::optional<LinkedAudioFile> linkedAudio;
        bool clearLinkedAudio = false;  // wins over linkedAudio
    };
    // id and createdAt always keep their values.
    Song copyWith(const Changes& changes) const;

    friend bool operator==(const Song&, const Song&) = default;
};

}  // namespace orvanta
