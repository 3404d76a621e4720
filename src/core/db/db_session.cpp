/*
 * Wraps one SQLite connection for the worker. Statements are prepared once, cached by their SQL
 * text, and reset after every use. Row writes made through insert, upsert and deleteWhere record
 * which tables changed, and takeUpdates hands those records out. A song cache kept at open is
 * dropped when another connection commits, when a raw statement changes rows, or when a song table
 * is written outside a SongWrite scope. Inside that scope, the ids it wrote are marked stale once
 * their writes commit.
 */
#include "core/db/db_session.h"

#include "core/db/app_schema.h"
#include "core/db/db_transaction.h"
#include "core/errors/orvanta_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QUtf8StringView>

#include <cstring>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace orvanta {

struct DbSession::Prepared {
    SQLite::Statement statement;
};

namespace {

// Leaves a cached statement ready for its next use whatever happened while it ran.
class StatementReset {
public:
    // The destructor uses tryReset rather than reset, so it does not throw while an exception from
    // executeStep is already unwinding.
    explicit StatementReset(SQLite::Statement& statement) : statement_(statement) {}
    ~StatementReset() {
        statement_.tryReset();
        statement_.clearBindings();
    }

private:
    SQLite::Statement& statement_;
};

void bindAll(SQLite::Statement& statement, const SqlValues& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers its parameters from 1, so params[0] binds to ?1.
        const int index = static_cast<int>(i) + 1;
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, SqlNull>) {
                    // Binding with no value stores NULL.
                    statement.bind(index);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    statement.bind(index, static_cast<int64_t>(value));
                } else if constexpr (std::is_same_v<T, double>) {
                    statement.bind(index, value);
                } else if constexpr (std::is_same_v<T, QString>) {
                    statement.bind(index, value.toStdString());
                } else {
                    // The one remaining alternative, a byte array, binds as a blob of its exact
                    // size.
                    statement.bind(index, value.constData(), static_cast<int>(value.size()));
                }
            },
            params[i]);
    }
}

SqlValue columnValue(SQLite::Statement& statement, int index) {
    SQLite::Column column = statement.getColumn(index);
    // This is the type of the value stored in this row, not the column's declared type. One column
    // can yield different alternatives from row to row.
    switch (column.getType()) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(column.getInt64());
    case SQLITE_FLOAT: return column.getDouble();
    // getBytes gives the length in bytes, so text holding NUL characters is read whole.
    case SQLITE_TEXT: return QString::fromUtf8(column.getText(), column.getBytes());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    default: return SqlNull{};
    }
}

// Double quotes make the name an identifier, so a column named like a keyword (order, for example)
// still parses.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The tables a Song is read from (the stored beatmap is not part of it).
bool isSongTable(const QString& table) {
    // The set is built on the first call only, from the specs' SQL names.
    static const std::set<QString> names = [] {
        std::set<QString> result;
        for (const TableSpec* spec :
             {&schema::songs(), &schema::songTempoChanges(), &schema::songLoops(), &schema::songLoopAlternativeEndings(),
              &schema::songAlternativeEndingTempoChanges(), &schema::songAlternativeEndingEvents(),
              &schema::songAlternativeEndingBeatPatterns(), &schema::songEvents(), &schema::songBarBeatPatterns()})
            result.insert(spec->sqlName);
        return result;
    }();
    return names.contains(table);
}

}  // namespace

DbSession::DbSession(DatabaseOptions options) : options_(std::move(options)) {}

DbSession::~DbSession() { disconnect(); }

void DbSession::connect() {
    // Calling connect again while connected does nothing.
    if (db_) return;
    // The folder is made only for a writable open. A read-only open of a missing file fails
    // instead.
    if (!options_.readOnly) QDir().mkpath(QFileInfo(options_.filePath).absolutePath());
    const int flags = options_.readOnly ? SQLite::OPEN_READONLY : (SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    open(options_.filePath.toStdString(), flags);
}

void DbSession::connectReadOnlyInPlace() {
    if (db_) return;
    // With immutable=1, SQLite treats the file as unchanging and takes no locks on it. OPEN_URI is
    // needed for the query part of the name to be read at all.
    const QString uri = QUrl::fromLocalFile(QFileInfo(options_.filePath).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?immutable=1");
    open(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
}

void DbSession::open(const std::string& name, int flags) {
    db_ = std::make_unique<SQLite::Database>(name, flags, static_cast<int>(options_.busyTimeout.count()));
    // A larger page cache and memory-mapped reads: the open reads every song and stored beatmap.
    db_->exec("PRAGMA cache_size = -32768");
    db_->exec("PRAGMA mmap_size = 268435456");
    for (const auto& pragma : options_.connectionPragmas) db_->exec(pragma);
}

void DbSession::disconnect() {
    // The song cache and the prepared statements go before the connection is closed, because the
    // statements belong to that connection.
    dropSongCache();
    statements_.clear();
    db_.reset();
    ready_ = false;
    transactionDepth_ = 0;
}

SQLite::Database& DbSession::connection() {
    if (!db_) throw StateError(QStringLiteral("Database connection is not open."));
    return *db_;
}

// Each Prepared is held by unique_ptr, so the returned reference stays valid as more statements
// are cached, until disconnect clears them.
DbSession::Prepared& DbSession::prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return *found->second;
    auto prepared = std::make_unique<Prepared>(Prepared{SQLite::Statement(connection(), sql)});
    return *statements_.emplace(sql, std::move(prepared)).first->second;
}

void DbSession::beforeStatement(const std::string& sql) {
    if (options_.beforeStatement) options_.beforeStatement(sql);
}

std::vector<ResultRow> DbSession::select(const std::string& sql, const SqlValues& params) {
    beforeStatement(sql);
    SQLite::Statement& statement = prepare(sql).statement;
    StatementReset reset(statement);
    bindAll(statement, params);
    std::vector<ResultRow> rows;
    ResultRow::Names names;
    // The column names are read from the first row and shared by every row after it. An empty
    // result builds no names and returns an empty vector.
    while (statement.executeStep()) {
        const int count = statement.getColumnCount();
        if (!names) {
            std::vector<QString> list;
            list.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) list.push_back(QString::fromUtf8(statement.getColumnName(i)));
            names = std::make_shared<const std::vector<QString>>(std::move(list));
        }
        SqlValues values;
        values.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) values.push_back(columnValue(statement, i));
        rows.emplace_back(names, std::move(values));
    }
    return rows;
}

namespace {
// Values are compared without conversion. An INTEGER 1 in the row does not equal an expected
// double 1.0. The case numbers follow the order of SqlValue's alternatives.
bool columnEquals(SQLite::Statement& statement, int index, const SqlValue& expected) {
    const SQLite::Column column = statement.getColumn(index);
    const int type = column.getType();
    switch (expected.index()) {
    case 0: return type == SQLITE_NULL;
    case 1: return type == SQLITE_INTEGER && column.getInt64() == std::get<std::int64_t>(expected);
    case 2: return type == SQLITE_FLOAT && column.getDouble() == std::get<double>(expected);
    case 3: {
        if (type != SQLITE_TEXT) return false;
        const QUtf8StringView stored(column.getText(), column.getBytes());
        // The stored UTF-8 text is compared with the expected string without building a QString
        // first.
        return QtPrivate::equalStrings(QStringView(std::get<QString>(expected)), stored);
    }
    default: {
        if (type != SQLITE_BLOB) return false;
        const auto& bytes = std::get<QByteArray>(expected);
        return column.getBytes() == bytes.size() &&
               std::memcmp(column.getBlob(), bytes.constData(), static_cast<std::size_t>(bytes.size())) == 0;
    }
    }
}
}  // namespace

// True only when the rows match the expected list one for one. If the query gives three rows and
// two are expected, the third step returns false. An expected column left empty never matches.
bool DbSession::selectMatches(const std::string& sql, const SqlValues& params,
                              const std::vector<TableCompanion>& expected) {
    beforeStatement(sql);
    SQLite::Statement& statement = prepare(sql).statement;
    StatementReset reset(statement);
    bindAll(statement, params);
    std::size_t row = 0;
    while (statement.executeStep()) {
        if (row >= expected.size()) return false;
        const auto& values = expected[row++].values();
        if (statement.getColumnCount() != static_cast<int>(values.size())) return false;
        for (std::size_t c = 0; c < values.size(); ++c)
            if (!values[c] || !columnEquals(statement, static_cast<int>(c), *values[c])) return false;
    }
    // Fewer rows than expected is a mismatch too.
    return row == expected.size();
}

std::optional<ResultRow> DbSession::selectOne(const std::string& sql, const SqlValues& params) {
    auto rows = select(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::int64_t DbSession::selectInteger(const std::string& sql, const SqlValues& params) {
    const auto row = selectOne(sql, params);
    // A missing row, an empty row, and a NULL or non-integer first value all read as 0.
    if (!row || row->values().empty()) return 0;
    const auto* value = std::get_if<std::int64_t>(&row->values().front());
    return value ? *value : 0;
}

int DbSession::run(const std::string& sql, const SqlValues& params) {
    beforeStatement(sql);
    SQLite::Statement& statement = prepare(sql).statement;
    StatementReset reset(statement);
    bindAll(statement, params);
    // exec returns the number of rows the statement changed.
    return statement.exec();
}

// This is the running count of rows changed on this connection, or 0 when it is closed.
std::int64_t DbSession::totalChanges() const { return db_ ? sqlite3_total_changes64(db_->getHandle()) : 0; }

int DbSession::execute(const std::string& sql, const SqlValues& params) {
    // A raw statement may write any table: one that changed rows outside a song's write scope drops
    // the song cache.
    const auto changesBefore = totalChanges();
    const int changed = run(sql, params);
    // Any change in the running count means the statement wrote rows. It cannot tell which, so the
    // whole cache goes unless a song write scope is open.
    if (songWriteDepth_ == 0 && songCache_ && totalChanges() != changesBefore) dropSongCache();
    return changed;
}

void DbSession::keepSongs(std::vector<Song> songs) {
    songCache_ = SongCache{std::move(songs), {}};
    // The snapshot taken here is compared by songCache on every later lookup.
    songCacheDataVersion_ = selectInteger("PRAGMA data_version");
}

DbSession::SongCache* DbSession::songCache() {
    if (!songCache_) return nullptr;
    // Another connection's commit changes the data version; this connection's own commits do not.
    if (songCacheDataVersion_ != selectInteger("PRAGMA data_version")) {
        dropSongCache();
        return nullptr;
    }
    // Songs written in the transaction still open are marked stale before the cache is handed out,
    // so the caller does not trust their cached copies.
    songCache_->staleIds.insert(uncommittedSongIds_.begin(), uncommittedSongIds_.end());
    return &*songCache_;
}

void DbSession::dropSongCache() {
    songCache_.reset();
    uncommittedSongIds_.clear();
}

void DbSession::songWritesCommitted() {
    // Only ids that were written while a cache existed reach staleIds.
    if (songCache_) songCache_->staleIds.insert(uncommittedSongIds_.begin(), uncommittedSongIds_.end());
    uncommittedSongIds_.clear();
}

DbSession::SongWrite::SongWrite(DbSession& session, const QString& songId) : session_(session) {
    ++session_.songWriteDepth_;
    // Ids are recorded only while a cache exists; with none, there is nothing to mark.
    if (session_.songCache_) session_.uncommittedSongIds_.insert(songId);
}

DbSession::SongWrite::~SongWrite() {
    --session_.songWriteDepth_;
    // Outside a transaction every statement has committed on its own.
    if (session_.transactionDepth_ == 0) session_.songWritesCommitted();
}

const std::string& DbSession::insertSql(const TableCompanion& row, bool upsert) {
    // Rows of one table with the same present columns and the same upsert flag share one SQL
    // string. Because prepare caches by text, they also share one prepared statement.
    const auto key = std::make_tuple(&row.table(), row.presentMask(), upsert);
    auto found = insertSql_.find(key);
    if (found != insertSql_.end()) return found->second;
    QStringList names;
    QStringList placeholders;
    QStringList updates;
    for (const auto& [column, value] : row.toColumns()) {
        names << quoted(column->sqlName);
        placeholders << QStringLiteral("?");
        // id is the conflict target, so it is left out of the update list.
        if (column->sqlName != QLatin1String("id"))
            updates << quoted(column->sqlName) + QStringLiteral(" = excluded.") + quoted(column->sqlName);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(row.table().sqlName), names.join(QStringLiteral(", ")),
                           placeholders.join(QStringLiteral(", ")));
    if (upsert) {
        // A row holding only its id has nothing to update, so a conflict leaves the stored row as
        // it is.
        sql += updates.isEmpty() ? QStringLiteral(" ON CONFLICT (\"id\") DO NOTHING")
                                 : QStringLiteral(" ON CONFLICT (\"id\") DO UPDATE SET ") +
                                       updates.join(QStringLiteral(", "));
    }
    return insertSql_.emplace(key, sql.toStdString()).first->second;
}

namespace {
SqlValues boundValues(const TableCompanion& row) {
    SqlValues values;
    // Values come in toColumns order, the same order insertSql used for the placeholders.
    for (auto& [column, value] : row.toColumns()) values.push_back(std::move(value));
    return values;
}
}  // namespace

void DbSession::insert(const TableCompanion& row) {
    requireIntegrity(row, true);
    run(insertSql(row, false), boundValues(row));
    noteUpdate(row.table().sqlName, TableUpdateKind::insert);
}

void DbSession::insertAll(const std::vector<TableCompanion>& rows) {
    if (rows.empty()) return;
    // Every row is checked before any is written, so a bad row fails before a partial insert.
    for (const auto& row : rows) requireIntegrity(row, true);
    auto runAll = [&] {
        for (const auto& row : rows) {
            run(insertSql(row, false), boundValues(row));
            noteUpdate(row.table().sqlName, TableUpdateKind::insert);
        }
    };
    // Inside an open transaction the inserts join it. Otherwise they get one transaction of their
    // own, so either all rows are stored or none are.
    if (transactionDepth_ > 0) {
        runAll();
    } else {
        DbTransaction transaction(*this);
        runAll();
        transaction.commit();
    }
}

void DbSession::upsert(const TableCompanion& row) {
    requireIntegrity(row, true);
    run(insertSql(row, true), boundValues(row));
    // An upsert is recorded as an insert, whether it inserted or updated.
    noteUpdate(row.table().sqlName, TableUpdateKind::insert);
}

int DbSession::deleteWhere(const TableSpec& table, const std::string& whereSql, const SqlValues& params) {
    const int removed =
        run("DELETE FROM " + quoted(table.sqlName).toStdString() + " WHERE " + whereSql, params);
    // A delete that removed nothing records no update.
    if (removed > 0) noteUpdate(table.sqlName, TableUpdateKind::remove);
    return removed;
}

void DbSession::noteUpdate(const QString& table, TableUpdateKind kind) {
    // Song table changes made outside a SongWrite scope drop the cache, because there is no song
    // id to mark stale.
    if (songWriteDepth_ == 0 && isSongTable(table)) dropSongCache();
    TableUpdate update{table, kind};
    // Only runs of the same update are collapsed. Inserts into A, A, B, A are recorded as A, B, A.
    if (updates_.empty() || !(updates_.back() == update)) updates_.push_back(std::move(update));
}

// The records are handed out and the list is left empty for the next job.
std::vector<TableUpdate> DbSession::takeUpdates() { return std::exchange(updates_, {}); }

// sqlite3_db_readonly gives 1 only for a read-only main database. A closed session reads as
// writable.
bool DbSession::isReadOnly() const { return db_ && sqlite3_db_readonly(db_->getHandle(), "main") == 1; }

// Autocommit is off while SQLite holds a transaction open, whatever transactionDepth_ says.
bool DbSession::inSqliteTransaction() const { return db_ && sqlite3_get_autocommit(db_->getHandle()) == 0; }

}  // namespace orvanta
