#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/domain/song_bar_beat_pattern.h"
#include "core/domain/song_event.h"
#include "core/domain/song_loop.h"

#include <QString>

namespace orvanta {

// The words the song editor's sections show for their items. Texts are plain (never markup).
struct SongEditorItemText {
    // "Bars <start>-<end>".
    static QString title(const SongLoop& loop);
    // "<label> · Bar <bar>".
    static QString title(const SongEvent& event);
    // "Bar <bar>".
    static QString title(const SongBarBeatPattern& pattern);

    // "<n> repeats", then " · <k> alternative endings" when there are any.
    static QString subtitle(const SongLoop& loop);
    // "No audio cue", or "<cue type> · <n> bars before".
    static QString subtitle(const SongEvent& event);
    // "<subdivision> subdivision · <H N L M...>", then " · Pass <p>" for one pass only.
    static QString subtitle(const SongBarBeatPattern& pattern);
    // "Offset <ms>ms · Live playback Enabled|Disabled".
    static QString subtitle(const LinkedAudioFile& file);
};

}  // namespace orvanta
