#include "core/db/database_core.h"

#include "core/async/async_guard.h"
#include "core/db/database_error.h"
#include "core/db/database_opener.h"
#include "core/logging/logger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <optional>

namespace orvanta {

namespace {

const Logger log("AppDatabase");

// SQLite's exceptions become the system's DatabaseError with SQLite's reason as the text.
std::exception_ptr translated(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& sqliteError) {
        return std::make_exception_ptr(DatabaseError(QString::fromUtf8(sqliteError.what()),
                                                     sqliteError.getErrorCode(),
                                                     sqliteError.getExtendedErrorCode()));
    } catch (...) {
        return std::current_exception();
    }
}

// An existing file that could be read but not written where it lies: a full disk, a read-only
// file system or folder (the write-ahead log's shared-memory index cannot be made beside it).
bool cannotTakeAWrite(const DatabaseOptions& options, std::exception_ptr error) {
    if (options.readOnly || !QFileInfo(options.filePath).isFile()) return false;
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseError& databaseError) {
        switch (databaseError.resultCode()) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM: return true;
        default: return false;
        }
    } catch (...) {
        return false;
    }
}

const QEvent::Type finishedJobsEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

// Lives on the UI loop; an event tells it that finished jobs wait in the inbox.
class DatabaseCore::Receiver final : public QObject {
public:
    explicit Receiver(DatabaseCore& core) : core_(core) {}
    bool event(QEvent* event) override {
        if (event->type() != finishedJobsEvent) return QObject::event(event);
        core_.drainInbox();
        return true;
    }

private:
    DatabaseCore& core_;
};

DatabaseCore::DatabaseCore(DatabaseOptions options)
    : context_(std::make_unique<Receiver>(*this)), session_(std::move(options)) {}

DatabaseCore::~DatabaseCore() {
    closed_ = true;
    // The worker finishes what is queued; completions it posts are dropped with the context.
    worker_.post([this] { session_.disconnect(); });
    worker_.stop();
    endWatchers();
    context_.reset();
    // Finished jobs never handed over are dropped here, on the UI loop (their futures are cancelled).
    std::lock_guard lock(inboxMutex_);
    inbox_.clear();
}

bool DatabaseCore::submit(Job job, Completion done) {
    if (closed_) return false;
    ++outstanding_;
    auto shared = std::make_shared<Job>(std::move(job));
    worker_.post([this, shared, done = std::move(done)]() mutable {
        std::exception_ptr error = runOnWorker(*shared);
        // Moved, not copied: the worker keeps no share of the error, whose last owner frees it on the
        // UI loop after the hand-over the inbox's lock orders (libstdc++'s own count is invisible to
        // the thread sanitizer).
        deliver(Finished{session_.takeUpdates(), std::move(error), std::move(done), {}});
    });
    return true;
}

void DatabaseCore::deliver(Finished finished) {
    bool wake = false;
    {
        std::lock_guard lock(inboxMutex_);
        wake = inbox_.empty();
        inbox_.push_back(std::move(finished));
    }
    if (wake) QCoreApplication::postEvent(context_.get(), new QEvent(finishedJobsEvent));
}

void DatabaseCore::drainInbox() {
    for (;;) {
        std::optional<Finished> finished;
        {
            std::lock_guard lock(inboxMutex_);
            if (inbox_.empty()) return;
            finished.emplace(std::move(inbox_.front()));
            inbox_.pop_front();
        }
        if (finished->action) {
            runGuarded(finished->action);
        } else {
            finishJob(finished->updates, finished->error, finished->done);
        }
    }
}

std::exception_ptr DatabaseCore::runOnWorker(Job& job) {
    std::exception_ptr error;
    try {
        ensureOpen();
        job(session_);
    } catch (...) {
        error = translated(std::current_exception());
    }
    // A job never leaves a transaction behind for the next one.
    if (session_.inSqliteTransaction()) {
        log.warning(QStringLiteral("A database job left a transaction open; rolling it back."));
        session_.dropSongCache();
        try {
            session_.execute("ROLLBACK");
        } catch (const std::exception& rollbackError) {
            log.warning(QStringLiteral("Rollback failed."), rollbackError);
        }
    }
    return error;
}

void DatabaseCore::ensureOpen() {
    if (session_.isReady()) return;
    try {
        try {
            session_.connect();
            DatabaseOpener::open(session_);
        } catch (...) {
            const auto error = translated(std::current_exception());
            if (!cannotTakeAWrite(session_.options(), error)) throw;
            // A full disk or a read-only folder must not lock the user out of the library: it is read
            // in place, and every change fails with SQLite's own error until the file can be written.
            log.warning(QStringLiteral("The database file cannot be written here; it is opened read-only."), error);
            session_.disconnect();
            session_.connectReadOnlyInPlace();
            DatabaseOpener::open(session_);
        }
        session_.setReady(true);
    } catch (...) {
        auto error = translated(std::current_exception());
        log.severe(QStringLiteral("Failed to open the database."), error);
        // The next request tries the open again on a fresh connection.
        session_.disconnect();
        std::rethrow_exception(error);
    }
}

void DatabaseCore::finishJob(const std::vector<TableUpdate>& updates, std::exception_ptr error,
                             const Completion& done) {
    notifyWatchers(updates);
    if (done) runGuarded([&] { done(error); });
    workDone();
}

void DatabaseCore::notifyWatchers(const std::vector<TableUpdate>& updates) {
    if (updates.empty() || closed_) return;
    const auto touched = tablesOf(propagateUpdates(updates));
    std::vector<std::function<void()>> reruns;
    for (const auto& [id, watcher] : watchers_) {
        for (const auto& table : watcher.tables) {
            if (touched.contains(table)) {
                reruns.push_back(watcher.rerun);
                break;
            }
        }
    }
    for (const auto& rerun : reruns) runGuarded(rerun);
}

DatabaseCore::WatcherId DatabaseCore::addWatcher(std::set<QString> tables, std::function<void()> rerun,
                                                 std::function<void()> end) {
    const WatcherId id = nextWatcherId_++;
    watchers_.emplace(id, Watcher{std::move(tables), std::move(rerun), std::move(end)});
    return id;
}

void DatabaseCore::removeWatcher(WatcherId id) { watchers_.erase(id); }

void DatabaseCore::endWatchers() {
    auto watchers = std::exchange(watchers_, {});
    for (auto& [id, watcher] : watchers)
        if (watcher.end) runGuarded(watcher.end);
}

QFuture<void> DatabaseCore::close() {
    if (closed_) return closed_future_;
    closed_ = true;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    closed_future_ = promise->future();
    ++outstanding_;
    worker_.post([this, promise] {
        session_.disconnect();
        deliver(Finished{{}, {}, {}, [this, promise] {
                             endWatchers();
                             promise->finish();
                             workDone();
                         }});
    });
    return closed_future_;
}

QFuture<void> DatabaseCore::whenIdle() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto future = promise->future();
    if (outstanding_ == 0) {
        promise->finish();
    } else {
        idleWaiters_.push_back(std::move(promise));
    }
    return future;
}

void DatabaseCore::workDone() {
    if (--outstanding_ > 0) return;
    auto waiters = std::exchange(idleWaiters_, {});
    for (auto& waiter : waiters) waiter->finish();
}

}  // namespace orvanta
