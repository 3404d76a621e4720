#pragma once

#include "core/files/linked_audio_file_storage.h"
#include "core/files/picked_linked_audio_file.h"

#include <QCoro/QCoroTask>

namespace orvanta {

// Brings a picked file into the application's storage, so that a song keeps its audio when the
// user moves or deletes the original.
class LinkedAudioImportService {
public:
    virtual ~LinkedAudioImportService() = default;
    // The stored copy's path with the picked file's name.
    virtual QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile picked) = 0;
};

class CopyingLinkedAudioImportService final : public LinkedAudioImportService {
public:
    explicit CopyingLinkedAudioImportService(LinkedAudioFileStorage& storage) : storage_(storage) {}
    QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile picked) override;

private:
    LinkedAudioFileStorage& storage_;
};

}  // namespace orvanta
