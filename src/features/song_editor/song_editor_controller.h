#pragma once

#include "app/registry/provider.h"
#include "core/domain/song.h"
#include "core/repositories/song_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

// The song editor's door to the stored song and its maker of new song items, each with a fresh
// id. Holds no state; the repository is read at each call. Errors of the repository pass to the
// caller unchanged.
class SongEditorController {
public:
    struct Services {
        std::function<std::shared_ptr<SongRepository>()> songRepository;
        std::function<QString()> newUuid;  // version-4 UUID text; random ones when absent
    };

    // What the editor form holds of a song.
    struct SongDetails {
        QString title;
        int startBpm = 120;
        int beatsPerBar = 4;
        int beatUnit = 4;
        int countInBars = 0;
        int endBar = 1;
        std::vector<SongTempoChange> tempoChanges;
        std::vector<SongLoop> loops;
        std::vector<SongEvent> songEvents;
        std::vector<SongBarBeatPattern> beatPatterns;
        std::optional<LinkedAudioFile> linkedAudio;  // none: the stored song has none
    };

    struct TempoChangeArgs {
        int barIndex;
        int bpm;
        int beatsPerBar;
        int beatUnit;
    };
    struct LoopArgs {
        int startBar;
        int endBar;
        int repeatCount;
        std::vector<SongLoopAlternativeEnding> alternativeEndings = {};
    };
    struct SongEventArgs {
        int barIndex;
        QString label;
        std::optional<AudioCue> audioCue;
        int audioCueBarsBefore;
    };
    struct BeatPatternArgs {
        int barIndex;
        std::vector<AccentLevel> accents;
        Subdivision subdivision;
        std::optional<int> repeatPass;
    };

    explicit SongEditorController(Services services) : services_(std::move(services)) {}

    // Stores base with the details (title trimmed; id and creation time kept). The song must still
    // be stored: a song deleted meanwhile fails with "Song not found: <id>" and is not made again.
    // Does not rebuild the beatmap; the caller does that after the save.
    QCoro::Task<void> saveSongDetails(Song base, SongDetails details);
    QCoro::Task<void> regenerateBeatmap(QString songId);

    SongTempoChange createTempoChange(const TempoChangeArgs& args) const;
    SongLoop createLoop(LoopArgs args) const;
    // The label is trimmed.
    SongEvent createSongEvent(SongEventArgs args) const;
    SongBarBeatPattern createBeatPattern(BeatPatternArgs args) const;

    // The song saveSongDetails stores (for the form's own checks).
    static Song songWithDetails(const Song& base, SongDetails details);

private:
    QString newId() const;

    Services services_;
};

// One controller over the registry's song repository.
extern const Provider<SongEditorController> songEditorControllerProvider;

}  // namespace orvanta
