#pragma once

#include "core/domain/song_event.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

class SongEditorItemTarget;
class SongEventDialogModel;

// The custom cue file an edit leaves unused: the edited event's cue named a file that is not
// empty and the result names no file or another one. The form deletes it after its next save.
std::optional<QString> replacedCustomCueFile(const SongEvent& result, const SongEvent& edited);

// Puts the event dialog's result into the form: appended when adding; when editing, every event
// with the edited event's id is replaced by it in place, after queueing the file it replaced.
void applySongEventResult(SongEditorItemTarget& target, const std::optional<SongEvent>& edited, const SongEvent& result);

// A model for one event dialog of the form: "" adds, else the event with that id is edited (none
// when the form has no such event). Its services come from the form's registry, previewing at the
// mixer's cue volume of this moment; Save applies the result through the target while `form` (the
// object the target belongs to) is still there. The caller owns the model.
SongEventDialogModel* openSongEventDialog(SongEditorItemTarget& target, QObject* form, const QString& eventId);

}  // namespace orvanta
