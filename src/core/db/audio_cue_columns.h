#pragma once

#include "core/db/row_record.h"
#include "core/domain/audio_cue.h"

#include <cstdint>
#include <optional>

namespace orvanta {

// The six audio_cue_* columns of an event or transition step row. Without a cue all six are null; a
// row whose audio_cue_type is null has no cue, whatever the other five hold; a null volume reads as 100.
template <typename Row>
void writeAudioCueColumns(Row& row, const std::optional<AudioCue>& cue) {
    if (!cue) {
        row.audioCueType.reset();
        row.audioCueVoiceText.reset();
        row.audioCueVoiceIdentifier.reset();
        row.audioCueCustomFilePath.reset();
        row.audioCueCustomFileDisplayName.reset();
        row.audioCueVolumePercent.reset();
        return;
    }
    row.audioCueType = enumName(cue->type);
    row.audioCueVoiceText = cue->voiceText;
    row.audioCueVoiceIdentifier = cue->voiceIdentifier;
    row.audioCueCustomFilePath = cue->customFilePath;
    row.audioCueCustomFileDisplayName = cue->customFileDisplayName;
    row.audioCueVolumePercent = static_cast<std::int64_t>(cue->volumePercent);
}

// An unknown type name is the ArgumentError "No enum value with that name".
template <typename Row>
std::optional<AudioCue> readAudioCueColumns(const Row& row) {
    if (!row.audioCueType) return std::nullopt;
    AudioCue cue;
    cue.type = enumFromName<AudioCueType>(*row.audioCueType);
    cue.voiceText = row.audioCueVoiceText;
    cue.voiceIdentifier = row.audioCueVoiceIdentifier;
    cue.customFilePath = row.audioCueCustomFilePath;
    cue.customFileDisplayName = row.audioCueCustomFileDisplayName;
    cue.volumePercent = intField(row, &Row::audioCueVolumePercent).value_or(100);
    return cue;
}

}  // namespace orvanta
