/*
 * Builds the dialog's starting fields from an edited event, turning its numbers into text, or
 * keeps the defaults for a new event.
 */
#include "features/song_editor/dialogs/song_event_dialog_state.h"

namespace orvanta {

SongEventDialogState SongEventDialogState::start(const std::optional<SongEvent>& initial) {
    SongEventDialogState state;
    if (!initial) return state;
    state.barIndexText = QString::number(initial->barIndex);
    state.labelText = initial->label;
    state.barsBeforeText = QString::number(initial->audioCueBarsBefore);
    // An event without a cue leaves cueType empty, which the combo shows as None.
    if (initial->audioCue) state.cueType = initial->audioCue->type;
    return state;
}

}  // namespace orvanta
