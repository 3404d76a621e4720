#pragma once

#include <QString>

namespace orvanta {

class BeatPatternDialogModel;
class LoopDialogModel;
class SongEventDialogModel;
class TempoChangeDialogModel;

// The item dialogs of one alternative ending, opened over the loop dialog for the ending of `pass`:
// "" adds an item, an id edits the ending's item with that id. Each dialog takes the ending's length
// as its highest bar and the ending's tempo and meter (at the edited item's bar, bar 1 when adding);
// Save puts the result into the ending's list while the loop dialog is still open, Cancel changes
// nothing. Null when the pass has no ending draft, the item is not in it or the loop dialog has
// closed; for an event also when the loop dialog's form is gone (its services come from the form's
// registry). The caller owns the model.
TempoChangeDialogModel* openEndingTempoChangeDialog(LoopDialogModel& loop, int pass, const QString& itemId);
BeatPatternDialogModel* openEndingBeatPatternDialog(LoopDialogModel& loop, int pass, const QString& itemId);
// The event dialog's kept copy (a custom cue file it imported that its result names) becomes the
// loop dialog's to keep or delete at its close; when the loop dialog closed first, it is deleted.
SongEventDialogModel* openEndingSongEventDialog(LoopDialogModel& loop, int pass, const QString& itemId);

}  // namespace orvanta
