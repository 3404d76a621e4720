#pragma once

#include "core/async/stream.h"
#include "core/domain/setlist.h"

#include <QFuture>
#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

class AppDatabase;
class DbSession;

// Synchronous setlist access over a session, for jobs (SetlistDao queues them; the backup runs them
// inside its own transaction). Setlists are listed by created_at descending, then id ascending; items
// and each item's steps in sort_order. The songs that items name are never read.
class SetlistStore {
public:
    // Null when no setlists row has this id.
    static std::optional<Setlist> loadSetlist(DbSession& session, const QString& setlistId);
    // Every setlist, whole: one query per table, grouped in memory. Fails as a whole when one fails.
    static std::vector<Setlist> loadAllSetlists(DbSession& session);
    // Upserts the setlists row and replaces its items and steps, in one transaction (a savepoint
    // inside an enclosing one).
    static void saveSetlist(DbSession& session, const Setlist& setlist);
    // Deletes the setlist; its items and steps go by cascade. False when there was no such setlist.
    static bool deleteSetlist(DbSession& session, const QString& setlistId);
};

// The data-access object of the three setlist tables; each operation is one job on the database worker.
class SetlistDao {
public:
    explicit SetlistDao(AppDatabase& database) : database_(database) {}

    QFuture<std::optional<Setlist>> getSetlistById(QString id);
    // created_at descending, then id ascending.
    QFuture<std::vector<Setlist>> getAllSetlists();
    // Both emit when listened to and after every write to the setlists table (a save always writes it).
    Stream<std::vector<Setlist>> watchAllSetlists();
    Stream<std::optional<Setlist>> watchSetlistById(QString id);
    // One transaction: all or nothing.
    QFuture<void> saveSetlist(Setlist setlist);
    // Also completes when there was no such setlist (and then notifies nobody).
    QFuture<void> deleteSetlist(QString id);

private:
    AppDatabase& database_;
};

}  // namespace orvanta
