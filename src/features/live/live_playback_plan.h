#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace orvanta {

// One song as a live start plays it: the stored song and its stored beatmap, count-in bars included.
struct SongPlaybackPlan {
    Song song;
    SongBeatmap beatmap;
    bool linkedAudioEnabled = true;  // prepare and start the song's backing audio
    friend bool operator==(const SongPlaybackPlan&, const SongPlaybackPlan&) = default;
};

// The segments of a setlist plan. Each carries its item's title (the copy stored in the item) and
// songNumber, the item's 1-based position among the playable items.
struct SetlistSongSegment {
    Song song;
    QString songTitle;
    int songNumber = 1;
    SongBeatmap beatmap;  // without the song's own count-in bars
    bool linkedAudioEnabled = true;
    friend bool operator==(const SetlistSongSegment&, const SetlistSongSegment&) = default;
};

struct SetlistCountInSegment {
    QString songTitle;
    int songNumber = 1;
    SongBeatmap beatmap;  // the count-in bars "-N".."-1", then the landing bar
    friend bool operator==(const SetlistCountInSegment&, const SetlistCountInSegment&) = default;
};

struct SetlistWaitSegment {
    QString songTitle;
    int songNumber = 1;
    int seconds = 0;
    friend bool operator==(const SetlistWaitSegment&, const SetlistWaitSegment&) = default;
};

struct SetlistManualSegment {
    QString songTitle;
    int songNumber = 1;
    friend bool operator==(const SetlistManualSegment&, const SetlistManualSegment&) = default;
};

struct SetlistAudioCueSegment {
    QString songTitle;
    int songNumber = 1;
    AudioCue audioCue;
    friend bool operator==(const SetlistAudioCueSegment&, const SetlistAudioCueSegment&) = default;
};

using SetlistPlaybackSegment = std::variant<SetlistSongSegment, SetlistCountInSegment, SetlistWaitSegment,
                                            SetlistManualSegment, SetlistAudioCueSegment>;

inline const QString& songTitleOf(const SetlistPlaybackSegment& segment) {
    return std::visit([](const auto& s) -> const QString& { return s.songTitle; }, segment);
}
inline int songNumberOf(const SetlistPlaybackSegment& segment) {
    return std::visit([](const auto& s) { return s.songNumber; }, segment);
}

// A setlist as a live start plays it: every playable item's transition steps, then its song.
struct SetlistPlaybackPlan {
    std::shared_ptr<const std::vector<SetlistPlaybackSegment>> segmentList =
        std::make_shared<const std::vector<SetlistPlaybackSegment>>();
    int songCount = 0;  // playable items

    const std::vector<SetlistPlaybackSegment>& segments() const { return *segmentList; }
    friend bool operator==(const SetlistPlaybackPlan& a, const SetlistPlaybackPlan& b) {
        return a.songCount == b.songCount && a.segments() == b.segments();
    }
};

using LivePlaybackPlan = std::variant<SongPlaybackPlan, SetlistPlaybackPlan>;

}  // namespace orvanta
