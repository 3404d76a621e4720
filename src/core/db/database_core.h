#pragma once

#include "core/db/database_options.h"
#include "core/db/database_worker.h"
#include "core/db/db_session.h"

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <cstdint>
#include <exception>
#include <functional>
#include <deque>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <vector>

namespace orvanta {

// The machinery under AppDatabase: one worker thread that owns the session and runs jobs one at a
// time in submission order, the open sequence run before the first job, the registry of watched
// queries re-run after the writes of each job, and the count of work in flight for idle waits.
// Everything but the jobs themselves runs on the thread that made the core (the UI loop).
class DatabaseCore {
public:
    using Job = std::function<void(DbSession&)>;
    // Runs on the UI loop after the job has ended: with its error, or null.
    using Completion = std::function<void(std::exception_ptr)>;
    using WatcherId = std::uint64_t;

    explicit DatabaseCore(DatabaseOptions options);
    ~DatabaseCore();
    DatabaseCore(const DatabaseCore&) = delete;
    DatabaseCore& operator=(const DatabaseCore&) = delete;

    // Queues a job behind every job submitted before it. When the job has ended, the watched queries
    // whose tables it touched are queued to re-run, then done runs. False (and nothing queued) once
    // the database is closed.
    bool submit(Job job, Completion done);

    WatcherId addWatcher(std::set<QString> tables, std::function<void()> rerun, std::function<void()> end);
    void removeWatcher(WatcherId id);

    // Lets the queued jobs finish, closes the connection and ends every watch stream.
    QFuture<void> close();
    bool isClosed() const { return closed_; }

    // Completes when no job is queued or running and no completion is pending.
    QFuture<void> whenIdle();

private:
    struct Watcher {
        std::set<QString> tables;
        std::function<void()> rerun;
        std::function<void()> end;
    };

    // A finished job on its way from the worker to the UI loop.
    struct Finished {
        std::vector<TableUpdate> updates;
        std::exception_ptr error;
        Completion done;
        std::function<void()> action;  // instead of the above, for close()
    };
    class Receiver;

    std::exception_ptr runOnWorker(Job& job);
    // Worker side: queues a finished job and wakes the UI loop. The finished jobs cross under the
    // inbox's own lock, so everything they hold is handed over, used and destroyed on the UI loop.
    void deliver(Finished finished);
    // UI side: handles every finished job in the order they ended.
    void drainInbox();
    void ensureOpen();
    void finishJob(const std::vector<TableUpdate>& updates, std::exception_ptr error, const Completion& done);
    void notifyWatchers(const std::vector<TableUpdate>& updates);
    void endWatchers();
    void workDone();

    std::unique_ptr<QObject> context_;  // woken for finished jobs, on the UI loop
    std::mutex inboxMutex_;
    std::deque<Finished> inbox_;
    DbSession session_;                 // touched only on the worker
    DatabaseWorker worker_;
    std::map<WatcherId, Watcher> watchers_;
    WatcherId nextWatcherId_ = 1;
    int outstanding_ = 0;
    std::vector<std::shared_ptr<QPromise<void>>> idleWaiters_;
    bool closed_ = false;
    QFuture<void> closed_future_;
};

}  // namespace orvanta
