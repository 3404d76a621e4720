/*
 * Builds a fixed, repeatable BackupContents in memory, so every run of a backup benchmark works on
 * the same data for a given song count. id() makes the string ids. generatedSong() derives one
 * song's ids, creation time and timeline from its index alone. generatedLibrary() adds the songs,
 * then 50 setlists whose items point back at those songs by the same id scheme, then 100 presets.
 * Songs and setlists are pushed in descending index order, so the newest comes first.
 */
#pragma once

// A generated library for the backup benchmarks: songs of 64 bars with 2 count-in bars, 4 tempo
// changes, 2 loops, 8 events (half with cues) and 8 patterns, half with linked audio; 50 setlists
// of 20 items with 2 steps each; 100 presets.

#include "core/backup/format/backup_contents.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace orvanta::bench {

using namespace std::chrono_literals;

// id("song", 7) gives "song-7-0"; b defaults to 0, so a song's id and a setlist item's reference
// to it come out as the same string.
inline QString id(const char* kind, int a, int b = 0) { return QStringLiteral("%1-%2-%3").arg(QLatin1String(kind)).arg(a).arg(b); }

inline Song generatedSong(int n) {
    Song song;
    song.id = id("song", n);
    song.title = QStringLiteral("Song %1").arg(n);
    // The creation time grows with n, so higher indexes are newer; generatedLibrary counts down
    // from the top to list them newest first.
    song.createdAt = QDateTime::fromSecsSinceEpoch(1700000000 + n);
    song.countInBars = 2;
    song.endBar = 64;
    for (int i = 0; i < 4; ++i)
        song.tempoChanges.push_back({id("tc", n, i), 17 + 8 * i, 100 + 10 * i, i % 2 == 0 ? 3 : 4, 4});
    song.loops = {{id("loop", n, 0), 9, 16, 1, {}}, {id("loop", n, 1), 33, 40, 1, {}}};
    for (int i = 0; i < 8; ++i) {
        // Events start at bars 1, 9, ..., 57, all before endBar 64, and the last field cycles 0,
        // 1, 2.
        SongEvent event{id("ev", n, i), 1 + 8 * i, QStringLiteral("Part %1").arg(i), std::nullopt, i % 3};
        // Only even i get a cue, so 4 of the 8 events have one.
        if (i % 2 == 0) event.audioCue = AudioCue{AudioCueType::midPulse, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 80};
        song.songEvents.push_back(event);
    }
    for (int i = 0; i < 8; ++i)
        song.beatPatterns.push_back({id("bp", n, i), 2 + 8 * i, {AccentLevel::high, AccentLevel::low, AccentLevel::normal},
                                     Subdivision::two, i % 2 == 0 ? std::optional<int>() : std::optional<int>(1)});
    // Only even n link audio, so with an even song count exactly half the songs do.
    if (n % 2 == 0)
        song.linkedAudio = LinkedAudioFile{QStringLiteral("/audio/%1.wav").arg(n), QStringLiteral("%1.wav").arg(n), 120, 90, true};
    return song;
}

inline BackupContents generatedLibrary(int songs) {
    BackupContents contents;
    for (int n = songs - 1; n >= 0; --n) contents.songs.push_back(generatedSong(n));  // newest first
    for (int s = 49; s >= 0; --s) {  // newest first, as they are listed
        Setlist setlist;
        setlist.id = id("setlist", s);
        setlist.title = QStringLiteral("Setlist %1").arg(s);
        setlist.createdAt = QDateTime::fromSecsSinceEpoch(1600000000 + s);
        for (int i = 0; i < 20; ++i) {
            SetlistItem item;
            item.id = id("item", s, i);
            // The reference wraps around the song count: with 100 songs, setlist 3 item 5 is item
            // 65 and points at "song-65-0". songs must be positive, because the modulo divides by
            // it.
            item.songId = id("song", (s * 20 + i) % songs);
            item.songTitle = QStringLiteral("Song");
            // Step ids use s * 20 + i, so they stay unique across all setlists.
            item.transitionSteps = {{id("step", s * 20 + i, 0), SetlistTransitionStepType::countInBars, 2, std::nullopt},
                                    {id("step", s * 20 + i, 1), SetlistTransitionStepType::pauseTimer, 5, std::nullopt}};
            setlist.items.push_back(item);
        }
        contents.setlists.push_back(setlist);
    }
    for (int p = 0; p < 100; ++p) {
        MetronomePreset preset;
        preset.id = id("preset", p);
        // The number is padded to three digits ("Preset 007"), so the names sort as text in number
        // order.
        preset.name = QStringLiteral("Preset %1").arg(p, 3, 10, QLatin1Char('0'));
        preset.accentPattern = {AccentLevel::high, AccentLevel::normal};
        // Only even presets get interval settings, 50 of the 100.
        if (p % 2 == 0) preset.intervalSettings = IntervalSettings{60s, true, 5, 600s};
        contents.presets.push_back(preset);
    }
    return contents;
}

}  // namespace orvanta::bench
