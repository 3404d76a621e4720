#pragma once

#include "core/domain/song_event.h"

#include <QString>

#include <optional>

namespace orvanta {

// The messages under the event dialog's fields, set when Save finds a field at fault.
struct SongEventFieldErrors {
    std::optional<QString> barIndex;
    std::optional<QString> label;
    std::optional<QString> barsBefore;
    std::optional<QString> voiceText;

    bool any() const { return barIndex || label || barsBefore || voiceText; }
    friend bool operator==(const SongEventFieldErrors&, const SongEventFieldErrors&) = default;
};

// What the song event dialog shows besides its cue part (CueEditorState); the dialog's model
// replaces it whole on every change.
struct SongEventDialogState {
    QString barIndexText;
    QString labelText;
    QString barsBeforeText = QStringLiteral("0");
    std::optional<AudioCueType> cueType;  // none: no cue
    SongEventFieldErrors errors;

    // The edited event's values, or the empty fields of a new event ("Bars before" 0, no cue).
    static SongEventDialogState start(const std::optional<SongEvent>& initial);

    bool isVoiceCue() const { return cueType == AudioCueType::voice; }
    bool isCustomFileCue() const { return cueType == AudioCueType::customFile; }

    friend bool operator==(const SongEventDialogState&, const SongEventDialogState&) = default;
};

}  // namespace orvanta
