#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/text_to_speech_voice.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvanta {

// The cue fields of a dialog that edits an AudioCue, with its voice list and previews. The texts,
// the voice and the file stay while the user switches the cue type back and forth; only the cue
// built on Save decides which of them are kept.
struct CueEditorState {
    QString voiceText;
    std::optional<QString> selectedVoiceIdentifier;  // none: "Default"
    QString customFilePath;                          // the stored copy, held but not shown
    QString customFileDisplayName;                   // shown
    int volumePercent = 100;                         // the edited cue's; the dialogs have no control for it
    bool isLoadingVoices = true;
    std::vector<TextToSpeechVoice> availableVoices;  // only voices with an identifier
    std::optional<QString> voiceStatusMessage;       // shown instead of the voice chooser
    bool isPreviewingVoice = false;
    bool isPreviewingCustomFile = false;  // a file preview is starting
    bool isPicking = false;               // a pick or its import runs

    // The edited cue's values, or those of a new cue (volume 100).
    static CueEditorState start(const std::optional<AudioCue>& cue);

    bool hasCustomFile() const { return !customFilePath.trimmed().isEmpty(); }
    // The cue of a type: the trimmed voice text and the voice for a voice cue only, the trimmed
    // path and display name (none when blank) for a custom-file cue only, and the kept volume.
    AudioCue build(AudioCueType type) const;

    // "Default", then each loaded voice's "<name> (<locale>)" in the engine's order.
    QStringList voiceLabels() const;
    // The chosen voice's place in voiceLabels (0: "Default").
    int voiceIndex() const;

    friend bool operator==(const CueEditorState&, const CueEditorState&) = default;
};

}  // namespace orvanta
