/*
 * Converts between an AudioCue and the editable fields of CueEditorState. It also derives the
 * voice chooser's labels and the selected position from availableVoices.
 */
#include "features/cue_editing/cue_editor_state.h"

#include <algorithm>

namespace orvanta {

namespace {

// Gives none for text that is blank once trimmed: "  " becomes none and " Bell " becomes "Bell".
std::optional<QString> optionalTrimmed(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

// With no cue the defaults stand: empty texts, the default voice, volume 100, and isLoadingVoices
// set.
CueEditorState CueEditorState::start(const std::optional<AudioCue>& cue) {
    CueEditorState state;
    if (!cue) return state;
    // Absent optional texts become empty strings; build trims them later.
    state.voiceText = cue->voiceText.value_or(QString());
    state.selectedVoiceIdentifier = cue->voiceIdentifier;
    state.customFilePath = cue->customFilePath.value_or(QString());
    state.customFileDisplayName = cue->customFileDisplayName.value_or(QString());
    state.volumePercent = cue->volumePercent;
    return state;
}

AudioCue CueEditorState::build(AudioCueType type) const {
    const bool voice = type == AudioCueType::voice;
    const bool file = type == AudioCueType::customFile;
    // A voice cue keeps its trimmed text even when it is empty. A blank display name becomes none.
    // Fields of the other type are always none.
    return AudioCue{
        .type = type,
        .voiceText = voice ? std::optional(voiceText.trimmed()) : std::nullopt,
        .voiceIdentifier = voice ? selectedVoiceIdentifier : std::nullopt,
        .customFilePath = file ? std::optional(customFilePath.trimmed()) : std::nullopt,
        .customFileDisplayName = file ? optionalTrimmed(customFileDisplayName) : std::nullopt,
        .volumePercent = volumePercent,
    };
}

QStringList CueEditorState::voiceLabels() const {
    QStringList labels{QStringLiteral("Default")};
    for (const auto& voice : availableVoices) labels.append(voice.displayLabel());
    return labels;
}

int CueEditorState::voiceIndex() const {
    if (!selectedVoiceIdentifier) return 0;
    const auto it = std::find_if(availableVoices.begin(), availableVoices.end(),
                                 [&](const auto& voice) { return voice.identifier == selectedVoiceIdentifier; });
    // The position is offset by one for the Default label, so the second loaded voice gives 2. An
    // identifier not among the loaded voices gives 0, the same as Default.
    return it == availableVoices.end() ? 0 : static_cast<int>(it - availableVoices.begin()) + 1;
}

}  // namespace orvanta
