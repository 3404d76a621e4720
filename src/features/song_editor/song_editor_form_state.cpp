/*
 * Converts between a stored Song and the editor form's field texts, and turns the form back into
 * savable details or a draft Song. fromSong seeds every field from a song. details and draftSong
 * parse the count-in and End bar texts with fallbacks so a half-typed form still yields values.
 * checkFields and passesDisposeChecks judge the same texts against the form's limits. mergedWith
 * compares the form with fromSong of an older and a newer song version to lay newer values under
 * unedited fields.
 */
#include "features/song_editor/song_editor_form_state.h"

#include "core/validation/int_field_check.h"

#include <climits>

namespace orvanta {

namespace {

// Shown in Count-in bars while the song has no count-in, so switching count-in on starts from 2.
const QString defaultCountInText = QStringLiteral("2");

// A whole number that fits an int, of any sign.
std::optional<int> wholeInt(const QString& text, std::optional<int> maximum = std::nullopt) {
    // INT_MIN as the lower bound lets negative texts parse here; only the checks below require at
    // least 1.
    return intFieldValue(text, INT_MIN, maximum);
}

}  // namespace

SongEditorFormState SongEditorFormState::fromSong(const Song& song) {
    SongEditorFormState state;
    state.titleText = song.title;
    state.startBpm = song.startBpm;
    state.startBpmText = QString::number(song.startBpm);
    state.beatsPerBar = song.beatsPerBar;
    // A countInBars of 0 or below reads as count-in off, with the text left at the default, e.g. 0
    // gives off and "2".
    state.countInEnabled = song.countInBars > 0;
    state.countInBarsText = song.countInBars > 0 ? QString::number(song.countInBars) : defaultCountInText;
    state.endBarText = QString::number(song.endBar);
    state.beatUnit = song.beatUnit;
    state.tempoChanges = song.tempoChanges;
    state.loops = song.loops;
    state.songEvents = song.songEvents;
    state.beatPatterns = song.beatPatterns;
    state.linkedAudio = song.linkedAudio;
    return state;
}

SongEditorController::SongDetails SongEditorFormState::details(const Song& song) const {
    return {
        .title = titleText,
        .startBpm = startBpm,
        .beatsPerBar = beatsPerBar,
        .beatUnit = beatUnit,
        .countInBars = countInEnabled ? wholeInt(countInBarsText).value_or(2) : 0,
        .endBar = wholeInt(endBarText, songEditorMaximumBars).value_or(song.endBar),
        .tempoChanges = tempoChanges,
        .loops = loops,
        .songEvents = songEvents,
        .beatPatterns = beatPatterns,
        .linkedAudio = linkedAudio,
    };
}

Song SongEditorFormState::draftSong(const Song& song) const {
    SongEditorController::SongDetails values = details(song);
    // A blank title falls back to the stored one, so the draft keeps a title while the field is
    // empty.
    if (values.title.trimmed().isEmpty()) values.title = song.title;
    return SongEditorController::songWithDetails(song, std::move(values));
}

int SongEditorFormState::maximumBarIndex(const Song& song) const {
    // The same parse and fallback as details' endBar, so both agree on the last bar.
    return wholeInt(endBarText, songEditorMaximumBars).value_or(song.endBar);
}

// Count-in is checked only while enabled, so its error stays empty when count-in is off.
SongEditorFieldErrors SongEditorFormState::checkFields() const {
    SongEditorFieldErrors found;
    if (titleText.trimmed().isEmpty()) found.title = QStringLiteral("Title must not be empty");
    found.startBpm =
        validateIntField(startBpmText, QStringLiteral("BPM"), songEditorMinimumBpm, songEditorMaximumBpm);
    if (countInEnabled)
        found.countInBars =
            validateIntField(countInBarsText, QStringLiteral("Count-in bars"), 1, songEditorMaximumBars);
    found.endBar = validateIntField(endBarText, QStringLiteral("End bar"), 1, songEditorMaximumBars);
    return found;
}

bool SongEditorFormState::passesDisposeChecks() const {
    if (titleText.trimmed().isEmpty()) return false;
    // Unlike wholeInt's INT_MIN bound, this needs at least 1, so "0" or "-3" fails.
    if (!intFieldValue(endBarText, 1, songEditorMaximumBars)) return false;
    return !countInEnabled || intFieldValue(countInBarsText, 1, songEditorMaximumBars).has_value();
}

SongEditorFormState SongEditorFormState::mergedWith(const Song& base, const Song& newer) const {
    // Both versions pass through fromSong, so comparisons use the same texts and defaults a
    // freshly loaded form would show.
    const SongEditorFormState was = fromSong(base);
    const SongEditorFormState now = fromSong(newer);
    // Starting from *this keeps errors, saveErrorText and both flags unchanged.
    SongEditorFormState merged = *this;
    // A field still equal to the base value counts as unedited. E.g. title "A" over base "A" and
    // newer "B" becomes "B", but a typed "C" stays.
    auto take = [](auto& field, const auto& wasValue, const auto& nowValue) {
        if (field == wasValue) field = nowValue;
    };
    take(merged.titleText, was.titleText, now.titleText);
    // The tempo and its entry text go together: a typed tempo not yet taken is an edit.
    if (merged.startBpm == was.startBpm && merged.startBpmText == was.startBpmText) {
        merged.startBpm = now.startBpm;
        merged.startBpmText = now.startBpmText;
    }
    take(merged.beatsPerBar, was.beatsPerBar, now.beatsPerBar);
    take(merged.beatUnit, was.beatUnit, now.beatUnit);
    // The switch and its text merge as a pair, so changing either one keeps both as the user left
    // them.
    if (merged.countInEnabled == was.countInEnabled && merged.countInBarsText == was.countInBarsText) {
        merged.countInEnabled = now.countInEnabled;
        merged.countInBarsText = now.countInBarsText;
    }
    take(merged.endBarText, was.endBarText, now.endBarText);
    take(merged.tempoChanges, was.tempoChanges, now.tempoChanges);
    take(merged.loops, was.loops, now.loops);
    take(merged.songEvents, was.songEvents, now.songEvents);
    take(merged.beatPatterns, was.beatPatterns, now.beatPatterns);
    take(merged.linkedAudio, was.linkedAudio, now.linkedAudio);
    return merged;
}

}  // namespace orvanta
