#pragma once

#include "core/backup/backup_library.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>

namespace orvanta {

// Builds the backup text of every song, setlist and preset. Changes nothing, keeps nothing.
class JsonBackupExporter {
public:
    using Clock = std::function<QDateTime()>;

    // now gives the current time (the system clock in the application).
    JsonBackupExporter(BackupLibrary& library, Clock now) : library_(library), now_(std::move(now)) {}

    // The whole backup as UTF-8 JSON text; a failed read reaches the caller unchanged. Fails with a
    // FormatError naming the record when the restore would refuse what was read (a library that
    // holds a record written before a check existed, or changed outside the application).
    QCoro::Task<QByteArray> exportJson();

private:
    BackupLibrary& library_;
    Clock now_;
};

}  // namespace orvanta
