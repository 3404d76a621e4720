#pragma once

#include "core/domain/linked_audio_file.h"
#include "core/files/linked_audio_storage_path_provider.h"

#include <QCoro/QCoroTask>

namespace orvanta {

// Finds a linked file again when its stored path no longer names a file.
class LinkedAudioPathRepairService {
public:
    virtual ~LinkedAudioPathRepairService() = default;
    // The same record when its file exists or nothing better is found, else a copy with the
    // path that was found. The repaired record is not stored.
    virtual QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) = 0;
};

// Looks in the documents folder and the linked-audio folder, by display name, then by file
// name. Stored names are data (a restored backup may hold anything): only their last path
// component is used, so no candidate ever lies outside those two folders, and only regular
// files count as found.
class AppLinkedAudioPathRepairService final : public LinkedAudioPathRepairService {
public:
    explicit AppLinkedAudioPathRepairService(LinkedAudioStoragePathProvider& paths) : paths_(paths) {}
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) override;

private:
    LinkedAudioStoragePathProvider& paths_;
};

}  // namespace orvanta
