#pragma once

#include "core/backup/backup_library.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

namespace orvanta {

// Replaces every song, setlist and preset with a backup's records, keeping their ids: all or
// nothing. The whole file is read and every record validated before anything changes; the change
// runs in one transaction, and every restored song gets its stored beatmap rebuilt in it.
class JsonBackupRestorer {
public:
    explicit JsonBackupRestorer(BackupLibrary& library) : library_(library) {}

    // Takes the file's bytes, so text that is not UTF-8 is refused before any decoding. Fails with
    // the first error met (FormatError, or a validator's ArgumentError), the database unchanged.
    QCoro::Task<void> restoreJson(QByteArray bytes);

private:
    BackupLibrary& library_;
};

}  // namespace orvanta
