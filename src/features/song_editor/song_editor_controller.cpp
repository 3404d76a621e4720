/*
 * Builds and stores songs for the editor. songWithDetails lays the form's details over a base
 * song, and saveSongDetails hands that song to the repository. The repository is fetched from
 * services_ at each call, and every create method stamps its new item with an id from newId.
 */
#include "features/song_editor/song_editor_controller.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"

#include <QUuid>

namespace orvanta {

// Takes the injected generator when one is set; otherwise it uses a random Qt UUID written without
// braces.
QString SongEditorController::newId() const {
    return services_.newUuid ? services_.newUuid() : QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Song SongEditorController::songWithDetails(const Song& base, SongDetails details) {
    // Read before details.linkedAudio is moved below: a form without a file sets clearLinkedAudio,
    // so the stored song loses its file instead of keeping it.
    const bool clearLinkedAudio = !details.linkedAudio;
    return base.copyWith({
        .title = details.title.trimmed(),
        .startBpm = details.startBpm,
        .beatsPerBar = details.beatsPerBar,
        .beatUnit = details.beatUnit,
        .countInBars = details.countInBars,
        .endBar = details.endBar,
        .tempoChanges = std::move(details.tempoChanges),
        .loops = std::move(details.loops),
        .songEvents = std::move(details.songEvents),
        .beatPatterns = std::move(details.beatPatterns),
        .linkedAudio = std::move(details.linkedAudio),
        .clearLinkedAudio = clearLinkedAudio,
    });
}

QCoro::Task<void> SongEditorController::saveSongDetails(Song base, SongDetails details) {
    // The local shared_ptr keeps the repository alive until the awaited update ends; a failure of
    // the update propagates out of the task.
    const std::shared_ptr<SongRepository> songs = services_.songRepository();
    auto saving = songs->updateSong(songWithDetails(base, std::move(details)));
    co_await std::move(saving);
}

QCoro::Task<void> SongEditorController::regenerateBeatmap(QString songId) {
    const std::shared_ptr<SongRepository> songs = services_.songRepository();
    auto regenerating = songs->regenerateBeatmap(std::move(songId));
    co_await std::move(regenerating);
}

SongTempoChange SongEditorController::createTempoChange(const TempoChangeArgs& args) const {
    return SongTempoChange{newId(), args.barIndex, args.bpm, args.beatsPerBar, args.beatUnit};
}

SongLoop SongEditorController::createLoop(LoopArgs args) const {
    return SongLoop{newId(), args.startBar, args.endBar, args.repeatCount, std::move(args.alternativeEndings)};
}

SongEvent SongEditorController::createSongEvent(SongEventArgs args) const {
    return SongEvent{newId(), args.barIndex, args.label.trimmed(), std::move(args.audioCue), args.audioCueBarsBefore};
}

SongBarBeatPattern SongEditorController::createBeatPattern(BeatPatternArgs args) const {
    return SongBarBeatPattern{newId(), args.barIndex, std::move(args.accents), args.subdivision, args.repeatPass};
}

// The lambda keeps a raw pointer to the registry, so the registry must outlive the controller.
// newUuid is left empty, so ids come from QUuid.
const Provider<SongEditorController> songEditorControllerProvider{
    QStringLiteral("songEditorControllerProvider"), [](Registry& registry) {
        Registry* r = &registry;
        return std::make_shared<SongEditorController>(
            SongEditorController::Services{.songRepository = [r] { return r->get(songRepositoryProvider); }});
    }};

}  // namespace orvanta
