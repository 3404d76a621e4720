/*
 * Shows the audio open dialog with the picker's extensions and turns its answer into a picked
 * file: a cancel gives absent, and a choice without a non-blank local path throws.
 */
#include "core/files/linked_audio_picker.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

QCoro::Task<std::optional<PickedLinkedAudioFile>> FilePickerLinkedAudioPicker::pickAudioFile() {
    OpenAudioFileRequest request{QStringLiteral("Select audio file"), linkedAudioPickerExtensions()};
    const std::optional<ChosenFile> chosen = co_await dialogs_.openAudioFile(std::move(request));
    if (!chosen) co_return std::nullopt;
    if (!chosen->path || chosen->path->trimmed().isEmpty())
        throw StateError(QStringLiteral("Picked audio files must expose a local file path."));
    co_return PickedLinkedAudioFile{*chosen->path, chosen->name};
}

}  // namespace orvanta
