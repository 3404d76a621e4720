/*
 * Runs the tempo-change dialog. Each setter copies the state, edits the copy and passes it to
 * replace, which signals only on a real change. The bpm text and the bpm number are kept apart:
 * typing updates bpm only when the text reports a valid tempo, while setBpm sets both. Save
 * validates, builds the change and marks the dialog closed before handing the change to onSaved;
 * cancel only marks it closed.
 */
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"

#include "core/validation/int_field_check.h"
#include "features/song_editor/dialogs/song_tempo_field.h"

namespace orvanta {

TempoChangeDialogModel::TempoChangeDialogModel(Inputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)),
      state_(TempoChangeDialogState::start(inputs_.initialValue, inputs_.defaultBpm, inputs_.defaultBeatsPerBar,
                                           inputs_.defaultBeatUnit)) {}

QString TempoChangeDialogModel::title() const {
    return editing() ? QStringLiteral("Edit tempo change") : QStringLiteral("Add tempo change");
}

void TempoChangeDialogModel::replace(TempoChangeDialogState next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
}

void TempoChangeDialogModel::setBarIndexText(const QString& text) {
    auto next = state_;
    next.barIndexText = text;
    replace(std::move(next));
}

void TempoChangeDialogModel::setBpmText(const QString& text) {
    auto next = state_;
    next.bpmText = text;
    // Typing "12" leaves the previous bpm in place while the text shows 12, and it later fails the
    // check; typing "120" sets bpm to 120.
    if (const auto tempo = song_tempo_field::reportedTempo(text)) next.bpm = *tempo;
    replace(std::move(next));
}

void TempoChangeDialogModel::setBpm(int bpm) {
    auto next = state_;
    next.bpm = bpm;
    next.bpmText = QString::number(bpm);
    replace(std::move(next));
}

void TempoChangeDialogModel::setBeatsPerBar(int value) {
    auto next = state_;
    next.beatsPerBar = value;
    replace(std::move(next));
}

void TempoChangeDialogModel::setBeatUnit(int value) {
    auto next = state_;
    next.beatUnit = value;
    replace(std::move(next));
}

std::optional<SongTempoChange> TempoChangeDialogModel::submitChange() {
    if (closed_) return std::nullopt;
    auto next = state_;
    // Both errors are recomputed on every Save, so fields that were fixed lose their messages.
    next.barIndexError = validateIntField(state_.barIndexText, QStringLiteral("Bar index"), 1, inputs_.maximumBarIndex);
    next.bpmError = song_tempo_field::check(state_.bpmText);
    const bool failed = next.barIndexError || next.bpmError;
    replace(std::move(next));
    if (failed) return std::nullopt;

    // replace left the texts as they were, so the bar index parses within the range just checked.
    // bpm is the stored number, which setBpmText updates from the same text the check accepted.
    const SongEditorController::TempoChangeArgs args{
        *intFieldValue(state_.barIndexText, 1, inputs_.maximumBarIndex), state_.bpm, state_.beatsPerBar,
        state_.beatUnit};
    const SongTempoChange change = inputs_.initialValue
                                       ? SongTempoChange{inputs_.initialValue->id, args.barIndex, args.bpm,
                                                         args.beatsPerBar, args.beatUnit}
                                       : inputs_.createTempoChange(args);
    // Blocks any later submit. onSaved is called by save, not here.
    closed_ = true;
    return change;
}

bool TempoChangeDialogModel::save() {
    const auto change = submitChange();
    if (!change) return false;
    if (inputs_.onSaved) inputs_.onSaved(*change);
    return true;
}

void TempoChangeDialogModel::cancel() { closed_ = true; }

}  // namespace orvanta
