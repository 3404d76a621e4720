#pragma once

#include "features/cue_editing/cue_editor_state.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/dialogs/song_event_dialog_state.h"

#include <functional>
#include <optional>

namespace orvanta {

// The event dialog's field checks and the event it builds. Stateless.
class SongEventFormValidator {
public:
    // The most bars of lead a cue may have.
    static constexpr int maxBarsBefore = 10000;

    // The messages of the fields on show: bar index (1 .. maximumBarIndex), label, bars before
    // (0 .. maxBarsBefore) and, for a voice cue, the voice text.
    static SongEventFieldErrors check(const SongEventDialogState& state, const CueEditorState& cue, int maximumBarIndex);
    // A custom-file cue without a file: shown from the start, and Save stays open.
    static bool customFileMissing(const SongEventDialogState& state, const CueEditorState& cue) {
        return state.isCustomFileCue() && !cue.hasCustomFile();
    }

    using EventFactory = std::function<SongEvent(SongEditorController::SongEventArgs)>;
    // The event Save gives, or none while a field fails or a custom-file cue has no file. A new
    // event comes from `createSongEvent` (a fresh id); an edited one keeps the initial event's id.
    // The label is trimmed; the cue keeps the volume its state started with.
    static std::optional<SongEvent> build(const SongEventDialogState& state, const CueEditorState& cue,
                                          const std::optional<SongEvent>& initial, int maximumBarIndex,
                                          const EventFactory& createSongEvent);
};

}  // namespace orvanta
