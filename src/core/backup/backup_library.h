#pragma once

#include "core/backup/format/backup_contents.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace orvanta {

// The restore's writes, run synchronously inside its one transaction. Every save is validated
// again and is a savepoint of the outer transaction.
class BackupLibraryWriter {
public:
    virtual ~BackupLibraryWriter() = default;
    // Every song, setlist and preset with all their rows (stored beatmaps included), removed table by
    // table, children first, so a stored row that no longer reads back cannot stop a restore.
    virtual void removeEverything() = 0;
    virtual void saveSong(const Song& song) = 0;
    virtual void regenerateBeatmap(const QString& songId) = 0;
    virtual void saveSetlist(const Setlist& setlist) = 0;
    virtual void savePreset(const MetronomePreset& preset) = 0;
};

// What the backup needs of the database.
class BackupLibrary {
public:
    virtual ~BackupLibrary() = default;
    // All songs, setlists and presets in their repositories' orders, read in one transaction
    // (one consistent snapshot).
    virtual QCoro::Task<BackupContents> readEverything() = 0;
    // Runs body as one job inside one transaction: committed when body returns, rolled back when it
    // throws (the error then reaches the caller). Watchers are told once, after it has ended.
    virtual QCoro::Task<void> runInTransaction(std::function<void(BackupLibraryWriter&)> body) = 0;
};

}  // namespace orvanta
