#pragma once

#include "app/registry/registry.h"
#include "core/errors/orvanta_error.h"
#include "core/timing/tempo_map_evaluator.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta::testing {

// A song editor form for dialog and operation tests: the draft song is a plain field, every
// replace... writes into it and is recorded, and queued deletions are kept in order. Nothing is
// stored; a test reads `song`, `calls` and `queuedDeletions` afterwards.
//
//   FakeItemTarget target(song);                  // a registry of its own
//   FakeItemTarget target(song, &app.registry()); // or a test's registry
//   target.maximumBar = 12;                       // the End bar field's value, else song.endBar
class FakeItemTarget : public SongEditorItemTarget {
public:
    explicit FakeItemTarget(Song draft = {}, Registry* registry = nullptr)
        : song(std::move(draft)), ownRegistry_(registry ? nullptr : std::make_unique<Registry>()),
          registry_(registry ? registry : ownRegistry_.get()) {}

    // The draft the form would hold; replace... calls change it.
    Song song;
    // What maximumBarIndex() answers; absent: the draft's end bar.
    std::optional<int> maximumBar;
    // What beatsPerBarAtSongBar() answers; absent: the draft's tempo map at the bar clamped into
    // the song, the song's beats per bar when the map cannot be read.
    std::function<int(int)> beatsPerBarAt;
    // The change calls in order ("replaceTempoChanges", "queueFileDeletion", ...); each replace...
    // is one auto-save the form would schedule.
    QStringList calls;
    std::vector<QString> queuedDeletions;

    int scheduledSaves() const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [](const QString& call) { return call.startsWith("replace"); }));
    }

    Song draftSong() const override { return song; }
    int maximumBarIndex() const override { return maximumBar.value_or(song.endBar); }
    int beatsPerBarAtSongBar(int bar) const override {
        if (beatsPerBarAt) return beatsPerBarAt(bar);
        if (song.endBar < 1) return song.beatsPerBar;
        try {
            return TempoMapEvaluator().resolveAtBar(song, std::clamp(bar, 1, song.endBar)).beatsPerBar;
        } catch (const ArgumentError&) {
            return song.beatsPerBar;
        }
    }
    int startBpm() const override { return song.startBpm; }
    int beatsPerBar() const override { return song.beatsPerBar; }
    int beatUnit() const override { return song.beatUnit; }

    std::vector<SongTempoChange> tempoChanges() const override { return song.tempoChanges; }
    std::vector<SongLoop> loops() const override { return song.loops; }
    std::vector<SongEvent> songEvents() const override { return song.songEvents; }
    std::vector<SongBarBeatPattern> beatPatterns() const override { return song.beatPatterns; }
    std::optional<LinkedAudioFile> linkedAudio() const override { return song.linkedAudio; }

    void replaceTempoChanges(std::vector<SongTempoChange> items) override {
        calls << QStringLiteral("replaceTempoChanges");
        song.tempoChanges = std::move(items);
    }
    void replaceLoops(std::vector<SongLoop> items) override {
        calls << QStringLiteral("replaceLoops");
        song.loops = std::move(items);
    }
    void replaceSongEvents(std::vector<SongEvent> items) override {
        calls << QStringLiteral("replaceSongEvents");
        song.songEvents = std::move(items);
    }
    void replaceBeatPatterns(std::vector<SongBarBeatPattern> items) override {
        calls << QStringLiteral("replaceBeatPatterns");
        song.beatPatterns = std::move(items);
    }
    void replaceLinkedAudio(std::optional<LinkedAudioFile> file) override {
        calls << QStringLiteral("replaceLinkedAudio");
        song.linkedAudio = std::move(file);
    }
    void queueFileDeletion(const QString& storedPath) override {
        calls << QStringLiteral("queueFileDeletion");
        queuedDeletions.push_back(storedPath);
    }

    Registry& registry() const override { return *registry_; }

private:
    std::unique_ptr<Registry> ownRegistry_;
    Registry* registry_;
};

}  // namespace orvanta::testing
