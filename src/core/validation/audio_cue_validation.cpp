/*
 * Checks one audio cue through the shared helpers, throwing at the first failure. Every cue needs
 * a volume in the volume range. Voice cues also need non-blank voice text, and custom-file cues a
 * non-blank file path.
 */
#include "core/validation/audio_cue_validation.h"

#include "core/validation/validation_helpers.h"

namespace orvanta {

void validateAudioCue(const AudioCue& cue) {
    ValidationHelpers::requireInRange(QStringLiteral("AudioCue.volumePercent"), ValidationHelpers::minVolumePercent,
                                      ValidationHelpers::maxVolumePercent, cue.volumePercent);
    if (cue.type == AudioCueType::voice)
        ValidationHelpers::requireText(QStringLiteral("AudioCue.voiceText"), QStringLiteral("voice cues require voice text."),
                                       cue.voiceText);
    // Cue types other than voice and custom file need no text at all.
    if (cue.type == AudioCueType::customFile)
        ValidationHelpers::requireText(QStringLiteral("AudioCue.customFilePath"),
                                       QStringLiteral("custom file cues require a file path."), cue.customFilePath);
}

}  // namespace orvanta
