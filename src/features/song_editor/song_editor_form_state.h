#pragma once

#include "core/domain/song.h"
#include "features/song_editor/song_editor_controller.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// The messages under the form's fields, set each time the form checks its fields.
struct SongEditorFieldErrors {
    std::optional<QString> title;
    std::optional<QString> startBpm;
    std::optional<QString> countInBars;
    std::optional<QString> endBar;

    bool any() const { return title || startBpm || countInBars || endBar; }
    friend bool operator==(const SongEditorFieldErrors&, const SongEditorFieldErrors&) = default;
};

// Everything the song editor form holds of its song as edited; the form model replaces it whole
// on every change. The item lists keep the order in which items were added (shown sorted).
struct SongEditorFormState {
    QString titleText;
    QString startBpmText = QStringLiteral("120");
    QString countInBarsText = QStringLiteral("2");
    QString endBarText = QStringLiteral("1");
    int startBpm = 120;  // 20..320
    int beatsPerBar = 4;
    int beatUnit = 4;
    bool countInEnabled = false;
    std::vector<SongTempoChange> tempoChanges;
    std::vector<SongLoop> loops;
    std::vector<SongEvent> songEvents;
    std::vector<SongBarBeatPattern> beatPatterns;
    std::optional<LinkedAudioFile> linkedAudio;
    SongEditorFieldErrors errors;
    // "Save failed: <error text>" after a failed save, empty after a successful one.
    QString saveErrorText;
    bool isRegenerating = false;
    bool isOpeningLive = false;

    // The form's fields as they read right after the song is read into the form.
    static SongEditorFormState fromSong(const Song& song);

    // The song as edited, over `song` (its id and creation time): the trimmed title unless blank,
    // count-in 0 while off (2 for a field that is no number), the End bar text when it is a whole
    // number up to the limit (else song's end bar), the lists and the linked audio as they stand.
    Song draftSong(const Song& song) const;
    // What a save stores: the draft's values with the Title text as typed.
    SongEditorController::SongDetails details(const Song& song) const;
    // The End bar text as a whole number up to the limit, else the draft song's end bar.
    int maximumBarIndex(const Song& song) const;

    // Every field's check as the form runs it when asked.
    SongEditorFieldErrors checkFields() const;
    // The checks that stand in for the field checks when the form can no longer show messages (the
    // save when the form goes or switches songs): a title that is not blank, an End bar and (with
    // count-in on) a Count-in bars text that pass their checks.
    bool passesDisposeChecks() const;

    // A newer version of the same song over this state: every field that still reads as `base` put
    // it takes the newer version's value; fields edited since keep theirs. Errors and flags stay.
    SongEditorFormState mergedWith(const Song& base, const Song& newer) const;

    friend bool operator==(const SongEditorFormState&, const SongEditorFormState&) = default;
};

// The form's limits.
inline constexpr int songEditorMinimumBpm = 20;
inline constexpr int songEditorMaximumBpm = 320;
inline constexpr int songEditorMaximumBars = 10000;  // End bar and Count-in bars

}  // namespace orvanta
