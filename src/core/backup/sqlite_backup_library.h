/*
 * Declares the database-backed BackupLibrary. It keeps a reference to the AppDatabase, which
 * therefore must outlive it, and overrides the read and transactional write paths.
 */
#pragma once

#include "core/backup/backup_library.h"

namespace orvanta {

class AppDatabase;

// The backup's access to the application database.
class SqliteBackupLibrary final : public BackupLibrary {
public:
    explicit SqliteBackupLibrary(AppDatabase& database) : database_(database) {}

    QCoro::Task<BackupContents> readEverything() override;
    QCoro::Task<void> runInTransaction(std::function<void(BackupLibraryWriter&)> body) override;

private:
    AppDatabase& database_;
};

}  // namespace orvanta
