#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

// The folder the application owns for copies of users' audio files, and the only place from
// which audio files are ever deleted.
class LinkedAudioFileStorage {
public:
    virtual ~LinkedAudioFileStorage() = default;

    // Copies the file into the storage folder under a new name (a UUID and the extension of
    // pickedName) and gives the copy's full path.
    virtual QCoro::Task<QString> copyToStorage(QString sourcePath, QString pickedName) = 0;
    // Deletes the file if, and only if, it is a regular file inside the storage folder.
    virtual QCoro::Task<void> deleteFromStorage(QString path) = 0;
};

}  // namespace orvanta
