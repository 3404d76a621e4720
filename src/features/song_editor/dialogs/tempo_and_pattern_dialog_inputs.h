#pragma once

#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"

#include <optional>

namespace orvanta {

class SongEditorItemTarget;

// What the song editor hands its tempo-change and beat-pattern dialogs when it opens them: the
// form's values at this moment, the controller's factory, and a Save that puts the result into
// the form's list (an edit in place, an add at the end), which schedules the form's auto-save.
// The target must outlive the dialog's Save; the QML opener guards that.
TempoChangeDialogModel::Inputs songTempoChangeDialogInputs(SongEditorItemTarget& target,
                                                           std::optional<SongTempoChange> initialValue);
BeatPatternDialogModel::Inputs songBeatPatternDialogInputs(SongEditorItemTarget& target,
                                                           std::optional<SongBarBeatPattern> initialValue);

}  // namespace orvanta
