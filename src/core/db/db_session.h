#pragma once

#include "core/db/database_options.h"
#include "core/db/result_row.h"
#include "core/db/sql_value.h"
#include "core/db/table_companion.h"
#include "core/db/table_updates.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace orvanta {

// The one connection of a database, used only on its worker thread by one job at a time.
// Data-access code is synchronous over a session: it selects, inserts, upserts and deletes through
// it, and every write is noted so that the watched queries re-run once the job has ended.
// SQL never carries data: every value is bound.
class DbSession {
public:
    explicit DbSession(DatabaseOptions options);
    ~DbSession();
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    const DatabaseOptions& options() const { return options_; }

    // Connection lifecycle (the database core calls these).
    bool isConnected() const { return db_ != nullptr; }
    void connect();
    // A read-only connection that writes nothing beside the file, not even its shared-memory index
    // (an immutable open): for a file whose folder or disk cannot take a write.
    void connectReadOnlyInPlace();
    void disconnect();
    // Whether the open sequence has completed on this connection.
    bool isReady() const { return ready_; }
    void setReady(bool ready) { ready_ = ready; }

    // Queries: every result row with its column names.
    std::vector<ResultRow> select(const std::string& sql, const SqlValues& params = {});
    std::optional<ResultRow> selectOne(const std::string& sql, const SqlValues& params = {});
    // The first column of the first row as an integer (pragmas, counts); 0 when there is no row.
    std::int64_t selectInteger(const std::string& sql, const SqlValues& params = {});

    // Whether the query returns exactly the expected rows, value by value with storage classes,
    // without copying the stored values (a cache check over many rows).
    bool selectMatches(const std::string& sql, const SqlValues& params, const std::vector<TableCompanion>& expected);

    // Runs one statement without a result; returns the number of rows it changed.
    // Writes made this way are not noted: use the table operations below, or note them.
    int execute(const std::string& sql, const SqlValues& params = {});

    // Table writes, each checked against its table first (integrity check) and noted.
    void insert(const TableCompanion& row);
    // All rows in order, as one request: every row is checked before the first statement runs;
    // outside a transaction the batch runs in one of its own.
    void insertAll(const std::vector<TableCompanion>& rows);
    // Inserts, or updates every given column of the row whose id is taken. Never deletes, so nothing
    // cascades from it.
    void upsert(const TableCompanion& row);
    // DELETE FROM table WHERE <whereSql>; noted only when it removed a row.
    int deleteWhere(const TableSpec& table, const std::string& whereSql, const SqlValues& params = {});

    void noteUpdate(const QString& table, TableUpdateKind kind);
    // The writes noted since the last call.
    std::vector<TableUpdate> takeUpdates();

    // Transactions (see DbTransaction): how many are open, and whether SQLite has one open at all.
    int transactionDepth() const { return transactionDepth_; }
    bool inSqliteTransaction() const;
    // Whether the file was opened read-only (asked for, or because it cannot be written).
    bool isReadOnly() const;

    // The song cache: every stored song, whole, in list order, kept between jobs so that listing the
    // songs after one song's save or delete reloads that song's rows only (SongStore does the
    // reloading). A save or delete of one song made inside a SongWrite marks that song for reloading;
    // any other write to a song table, any rollback and another connection's commit drop the cache.
    struct SongCache {
        std::vector<Song> songs;      // created_at descending, then id ascending
        std::set<QString> staleIds;   // written since the songs were read; reloaded before the next read
    };
    void keepSongs(std::vector<Song> songs);
    // Null when there is no cache, or it was dropped because another connection has committed since.
    // Songs written by an open transaction of this connection count as stale too.
    SongCache* songCache();
    void dropSongCache();

    // Scope of one song's save, update, rename or delete: its writes mark the song for reloading
    // instead of dropping the cache. Scopes nest; the marks become stale ids when the outermost
    // transaction commits (or at once outside a transaction).
    class SongWrite {
    public:
        SongWrite(DbSession& session, const QString& songId);
        ~SongWrite();
        SongWrite(const SongWrite&) = delete;
        SongWrite& operator=(const SongWrite&) = delete;

    private:
        DbSession& session_;
    };

    // The SQLite connection itself, for code that needs an operation the session does not offer.
    SQLite::Database& connection();

private:
    friend class DbTransaction;

    struct Prepared;
    void open(const std::string& name, int flags);
    Prepared& prepare(const std::string& sql);
    void beforeStatement(const std::string& sql);
    const std::string& insertSql(const TableCompanion& row, bool upsert);
    // Rows inserted, updated or deleted by this connection so far.
    std::int64_t totalChanges() const;
    // Runs one statement without touching the song cache (table operations decide through noteUpdate).
    int run(const std::string& sql, const SqlValues& params);
    // The outermost transaction committed: this connection's song writes are durable.
    void songWritesCommitted();

    DatabaseOptions options_;
    std::unique_ptr<SQLite::Database> db_;
    std::unordered_map<std::string, std::unique_ptr<Prepared>> statements_;
    std::map<std::tuple<const TableSpec*, std::uint64_t, bool>, std::string> insertSql_;
    std::vector<TableUpdate> updates_;
    int transactionDepth_ = 0;
    bool ready_ = false;
    std::optional<SongCache> songCache_;
    std::int64_t songCacheDataVersion_ = 0;
    std::set<QString> uncommittedSongIds_;
    int songWriteDepth_ = 0;
};

}  // namespace orvanta
