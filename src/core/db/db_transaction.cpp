#include "core/db/db_transaction.h"

#include "core/db/db_session.h"
#include "core/logging/logger.h"

#include <exception>

namespace orvanta {

namespace {
const Logger log("AppDatabase");
}

DbTransaction::DbTransaction(DbSession& session)
    : session_(session), depth_(session.transactionDepth_ + 1), changesAtBegin_(session.totalChanges()) {
    if (depth_ == 1) {
        session_.execute("BEGIN IMMEDIATE");
    } else {
        savepoint_ = "orvanta_savepoint_" + std::to_string(depth_);
        session_.execute("SAVEPOINT " + savepoint_);
    }
    session_.transactionDepth_ = depth_;
}

DbTransaction::~DbTransaction() {
    if (open_) rollback();
}

void DbTransaction::commit() {
    if (!open_) return;
    if (depth_ == 1) {
        // A failed COMMIT leaves the transaction open; the destructor rolls it back.
        session_.execute("COMMIT");
        session_.songWritesCommitted();
    } else {
        session_.execute("RELEASE " + savepoint_);
    }
    open_ = false;
    session_.transactionDepth_ = depth_ - 1;
}

void DbTransaction::rollback() noexcept {
    if (!open_) return;
    open_ = false;
    session_.transactionDepth_ = depth_ - 1;
    // Rows written inside the scope are undone now, and the song cache may hold them.
    if (session_.totalChanges() != changesAtBegin_) session_.dropSongCache();
    // SQLite ends the whole transaction by itself after some errors (a full disk, for one); there is
    // then nothing left to roll back.
    if (!session_.inSqliteTransaction()) return;
    try {
        if (depth_ == 1) {
            session_.execute("ROLLBACK");
        } else {
            session_.execute("ROLLBACK TO " + savepoint_);
            session_.execute("RELEASE " + savepoint_);
        }
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Rollback failed."), error);
    }
}

}  // namespace orvanta
