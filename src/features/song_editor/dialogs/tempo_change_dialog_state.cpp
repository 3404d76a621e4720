/*
 * Builds the tempo-change dialog's opening state. An edited change gives its bar, tempo and meter;
 * a new change gives the defaults and leaves the bar field empty.
 */
#include "features/song_editor/dialogs/tempo_change_dialog_state.h"

namespace orvanta {

TempoChangeDialogState TempoChangeDialogState::start(const std::optional<SongTempoChange>& initial, int defaultBpm,
                                                     int defaultBeatsPerBar, int defaultBeatUnit) {
    TempoChangeDialogState state;
    if (initial) {
        state.barIndexText = QString::number(initial->barIndex);
        state.bpm = initial->bpm;
        state.beatsPerBar = initial->beatsPerBar;
        state.beatUnit = initial->beatUnit;
    } else {
        state.bpm = defaultBpm;
        state.beatsPerBar = defaultBeatsPerBar;
        state.beatUnit = defaultBeatUnit;
    }
    // Set after both branches so the field shows the tempo Save would use, e.g. 120 gives "120".
    state.bpmText = QString::number(state.bpm);
    return state;
}

}  // namespace orvanta
