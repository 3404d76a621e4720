/*
 * Builds the beat-pattern dialog's opening record: from the pattern being edited, or, when adding,
 * an empty bar field with the default accents for the first bar's beats.
 */
#include "features/song_editor/dialogs/beat_pattern_dialog_state.h"

#include "features/song_editor/dialogs/beat_pattern_accents.h"

namespace orvanta {

BeatPatternDialogState BeatPatternDialogState::start(const std::optional<SongBarBeatPattern>& initial,
                                                     int beatsAtFirstBar) {
    BeatPatternDialogState state;
    if (!initial) {
        state.accents = beat_pattern_accents::defaults(beatsAtFirstBar);
        return state;
    }
    state.barIndexText = QString::number(initial->barIndex);
    // A pattern without a repeat pass leaves the pass field empty.
    if (initial->repeatPass) state.repeatPassText = QString::number(*initial->repeatPass);
    state.accents = initial->accents;
    state.subdivision = initial->subdivision;
    return state;
}

}  // namespace orvanta
