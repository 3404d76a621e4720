#pragma once

#include "core/files/file_dialog_service.h"
#include "core/files/picked_linked_audio_file.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

namespace orvanta {

// The extensions the audio file picker offers, in this order.
inline QStringList linkedAudioPickerExtensions() {
    return {QStringLiteral("aac"), QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("flac"),
            QStringLiteral("m4a"), QStringLiteral("mp3"), QStringLiteral("mp4"),  QStringLiteral("ogg"),
            QStringLiteral("wav")};
}

// Lets the user choose one audio file; absent when the dialog is cancelled.
class LinkedAudioPicker {
public:
    virtual ~LinkedAudioPicker() = default;
    virtual QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() = 0;
};

// The picker over the native open dialog of the FileDialogService ("Select audio file").
class FilePickerLinkedAudioPicker final : public LinkedAudioPicker {
public:
    explicit FilePickerLinkedAudioPicker(FileDialogService& dialogs) : dialogs_(dialogs) {}
    QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() override;

private:
    FileDialogService& dialogs_;
};

}  // namespace orvanta
