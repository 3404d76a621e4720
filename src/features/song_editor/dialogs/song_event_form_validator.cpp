/*
 * Checks the event dialog's text fields and turns them into a SongEvent. check collects one
 * message per failing field. build reruns check and the missing-file test before parsing anything,
 * so its integer parses rely on those same ranges having just passed.
 */
#include "features/song_editor/dialogs/song_event_form_validator.h"

#include "core/validation/int_field_check.h"

namespace orvanta {

SongEventFieldErrors SongEventFormValidator::check(const SongEventDialogState& state, const CueEditorState& cue,
                                                   int maximumBarIndex) {
    SongEventFieldErrors errors;
    // With maximumBarIndex 32, for example, "0" and "33" fail while "12" passes.
    errors.barIndex = validateIntField(state.barIndexText, QStringLiteral("Bar index"), 1, maximumBarIndex);
    if (state.labelText.trimmed().isEmpty()) errors.label = QStringLiteral("Label must not be empty");
    errors.barsBefore = validateIntField(state.barsBeforeText, QStringLiteral("Bars before"), 0, maxBarsBefore);
    // Voice text is checked only for a voice cue; other cue types ignore it.
    if (state.isVoiceCue() && cue.voiceText.trimmed().isEmpty())
        errors.voiceText = QStringLiteral("Voice text must not be empty");
    return errors;
}

std::optional<SongEvent> SongEventFormValidator::build(const SongEventDialogState& state, const CueEditorState& cue,
                                                       const std::optional<SongEvent>& initial, int maximumBarIndex,
                                                       const EventFactory& createSongEvent) {
    if (check(state, cue, maximumBarIndex).any() || customFileMissing(state, cue)) return std::nullopt;
    // Cannot be empty here, because check accepted this text against the same range.
    const int barIndex = *intFieldValue(state.barIndexText, 1, maximumBarIndex);
    const int barsBefore = *intFieldValue(state.barsBeforeText, 0, maxBarsBefore);
    std::optional<AudioCue> audioCue;
    if (state.cueType) audioCue = cue.build(*state.cueType);
    // Adding goes through the factory, which supplies the id; an edit keeps the initial event's
    // id.
    if (!initial) return createSongEvent({barIndex, state.labelText.trimmed(), std::move(audioCue), barsBefore});
    return SongEvent{initial->id, barIndex, state.labelText.trimmed(), std::move(audioCue), barsBefore};
}

}  // namespace orvanta
