#pragma once

#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_storage_path_provider.h"

#include <functional>

namespace orvanta {

// The folder "linked_audio" inside the application-support directory.
inline QString linkedAudioFolderName() { return QStringLiteral("linked_audio"); }

// The extension a stored copy keeps: from the last dot of the name's last path component
// (either separator), lower-cased; empty when there is no dot, the only dot is the first
// character, the component is "..", or the extension is not 1 to 8 ASCII letters and digits.
QString storedCopyExtension(const QString& pickedName);

// The storage of linked audio copies. Copies are written under a temporary name and renamed
// into place, so a failed copy leaves nothing behind; the folder is made with the first copy.
// Deletion removes only regular files whose real parent folder (symbolic links resolved) is
// the storage folder itself. File work runs off the UI loop. Logger "LinkedAudioFileStorage".
class AppLinkedAudioFileStorage final : public LinkedAudioFileStorage {
public:
    using UuidGenerator = std::function<QString()>;

    // uuids: new version-4 UUID text per call (the default draws random ones).
    explicit AppLinkedAudioFileStorage(LinkedAudioStoragePathProvider& paths, UuidGenerator uuids = {});

    QCoro::Task<QString> copyToStorage(QString sourcePath, QString pickedName) override;
    QCoro::Task<void> deleteFromStorage(QString path) override;

private:
    LinkedAudioStoragePathProvider& paths_;
    UuidGenerator uuids_;
};

}  // namespace orvanta
