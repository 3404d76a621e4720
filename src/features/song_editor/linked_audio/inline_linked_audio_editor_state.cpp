/*
 * Builds the inline editor's opening state from a file, with the offset field showing the file's
 * offset, and checks that field's text.
 */
#include "features/song_editor/linked_audio/inline_linked_audio_editor_state.h"

#include "core/validation/int_field_check.h"

namespace orvanta {

InlineLinkedAudioEditorState InlineLinkedAudioEditorState::start(const LinkedAudioFile& file) {
    InlineLinkedAudioEditorState state;
    state.file = file;
    state.offsetText = QString::number(file.offsetMilliseconds);
    return state;
}

std::optional<QString> InlineLinkedAudioEditorState::offsetError() const {
    // With no waveform loaded, no maximum is passed; only the lower bound 0 applies.
    return validateIntField(offsetText, QStringLiteral("Offset"), 0,
                            waveform ? std::optional<int>(waveform->durationMillis()) : std::nullopt);
}

}  // namespace orvanta
