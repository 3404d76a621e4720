/*
 * Builds what the song editor passes to its tempo-change and beat-pattern dialogs. Each builder
 * reads its defaults from the target when the dialog opens and creates new items through the song
 * editor controller from the target's registry. Save puts the result into the target's list
 * through withItemPut.
 */
#include "features/song_editor/dialogs/tempo_and_pattern_dialog_inputs.h"

#include "app/registry/registry.h"
#include "features/song_editor/song_editor_item_target.h"
#include "features/song_editor/song_item_list.h"

namespace orvanta {

TempoChangeDialogModel::Inputs songTempoChangeDialogInputs(SongEditorItemTarget& target,
                                                           std::optional<SongTempoChange> initialValue) {
    auto controller = target.registry().get(songEditorControllerProvider);
    // An edit opens at the change's own tempo and beats per bar, and an add at the song's start
    // values. defaultBeatUnit always comes from the target.
    const int defaultBpm = initialValue ? initialValue->bpm : target.startBpm();
    const int defaultBeatsPerBar = initialValue ? initialValue->beatsPerBar : target.beatsPerBar();
    return {
        .initialValue = std::move(initialValue),
        .defaultBpm = defaultBpm,
        .defaultBeatsPerBar = defaultBeatsPerBar,
        .defaultBeatUnit = target.beatUnit(),
        .maximumBarIndex = target.maximumBarIndex(),
        .createTempoChange = [controller](const auto& args) { return controller->createTempoChange(args); },
        .onSaved = [&target](const SongTempoChange& change) {
            target.replaceTempoChanges(withItemPut(target.tempoChanges(), change));
        },
    };
}

BeatPatternDialogModel::Inputs songBeatPatternDialogInputs(SongEditorItemTarget& target,
                                                           std::optional<SongBarBeatPattern> initialValue) {
    auto controller = target.registry().get(songEditorControllerProvider);
    return {
        .initialValue = std::move(initialValue),
        .maximumBarIndex = target.maximumBarIndex(),
        .createBeatPattern = [controller](const auto& args) { return controller->createBeatPattern(args); },
        .beatsPerBarAtBar = [&target](int bar) { return target.beatsPerBarAtSongBar(bar); },
        .onSaved = [&target](const SongBarBeatPattern& pattern) {
            target.replaceBeatPatterns(withItemPut(target.beatPatterns(), pattern));
        },
    };
}

}  // namespace orvanta
