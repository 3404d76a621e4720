#pragma once

#include "core/domain/song.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

class Registry;

// What the song editor's item operations and dialogs need of the form that opened them: its values,
// its lists and a way to hand changes back. The form implements it; tests give a fake.
//
// Every replace... builds the new list in the form (a list handed over is never changed again) and
// schedules the form's auto-save; queueFileDeletion adds a stored path that the next successful
// save deletes. All calls run on the UI loop.
class SongEditorItemTarget {
public:
    virtual ~SongEditorItemTarget() = default;

    // The song as currently edited (never stored as such).
    virtual Song draftSong() const = 0;
    // The End bar text as a whole number within limits, else the draft song's end bar.
    virtual int maximumBarIndex() const = 0;
    // The beats per bar in force at a bar of the draft song (the bar clamped into the song).
    virtual int beatsPerBarAtSongBar(int bar) const = 0;
    virtual int startBpm() const = 0;
    virtual int beatsPerBar() const = 0;
    virtual int beatUnit() const = 0;

    virtual std::vector<SongTempoChange> tempoChanges() const = 0;
    virtual std::vector<SongLoop> loops() const = 0;
    virtual std::vector<SongEvent> songEvents() const = 0;
    virtual std::vector<SongBarBeatPattern> beatPatterns() const = 0;
    virtual std::optional<LinkedAudioFile> linkedAudio() const = 0;

    virtual void replaceTempoChanges(std::vector<SongTempoChange> items) = 0;
    virtual void replaceLoops(std::vector<SongLoop> items) = 0;
    virtual void replaceSongEvents(std::vector<SongEvent> items) = 0;
    virtual void replaceBeatPatterns(std::vector<SongBarBeatPattern> items) = 0;
    virtual void replaceLinkedAudio(std::optional<LinkedAudioFile> file) = 0;
    virtual void queueFileDeletion(const QString& storedPath) = 0;

    // The app-state registry the form reads its services from (controller, engine, picker, import
    // service, storage, mixer).
    virtual Registry& registry() const = 0;
};

}  // namespace orvanta
