#pragma once

#include "core/async/stream.h"
#include "core/db/database_core.h"
#include "core/db/database_options.h"
#include "core/db/db_session.h"
#include "core/db/db_transaction.h"
#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <optional>
#include <set>
#include <type_traits>

namespace orvanta {

class PresetDao;
class SetlistDao;
class SongDao;

// The system's one SQLite database ("orvanta.sqlite"): 14 tables at schema version 4, upgraded from
// versions 1 to 3. Its connection lives on a worker thread of its own; the file is opened, created or
// upgraded, and every song's stored beatmap refreshed, before the first job runs.
//
// How a data-access object uses it (all calls on the UI loop):
//
//   Job: synchronous code over the session, run on the worker after every job submitted before it;
//   its result (or error) comes back as a future that the caller co_awaits on the UI loop.
//
//     QFuture<std::optional<Song>> SongDao::getSongById(QString id) {
//         return db_.run([id](DbSession& session) { return SongStore::loadSong(session, id); });
//     }
//
//   Transaction: a job whose body runs in one transaction, committed when it returns and rolled back
//   when it throws. Inside a job, DbTransaction (or inTransaction) opens a scope of its own; one
//   opened inside another is a savepoint, so whole saves compose into one outer transaction:
//
//     db.transaction([=](DbSession& s) { SongStore::saveSong(s, a); SongStore::saveSong(s, b); });
//
//   Watch: a stream that runs its query as a job when listened to and again after every job that
//   wrote one of its tables (a delete in a parent table counts for its child tables); each run emits
//   its whole result, an error is emitted as an error and the stream goes on; close() ends it.
//
//     Stream<std::vector<Song>> SongDao::watchAllSongs() {
//         return db_.watch<std::vector<Song>>({"songs"}, [](DbSession& s) { return SongStore::loadAllSongs(s); });
//     }
//
// Writes go through the session's table operations (insert, insertAll, upsert, deleteWhere) so that
// the watched queries learn of them; SQL never contains data, every value is bound.
class AppDatabase {
public:
    static constexpr int schemaVersion = 4;

    explicit AppDatabase(DatabaseOptions options);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    SongDao& songDao();
    SetlistDao& setlistDao();
    PresetDao& presetDao();

    // Runs job(session) on the worker; the future carries its result or its error. After close()
    // the future fails with StateError "Database is closed.".
    template <typename Fn>
    auto run(Fn job) -> QFuture<std::invoke_result_t<Fn&, DbSession&>>;

    // run() with the body inside one transaction.
    template <typename Fn>
    auto transaction(Fn body) -> QFuture<std::invoke_result_t<Fn&, DbSession&>> {
        return run([body = std::move(body)](DbSession& session) mutable { return inTransaction(session, body); });
    }

    // A stream of query(session) results, re-run after every job that touched one of tables.
    template <typename T, typename Fn>
    Stream<T> watch(std::set<QString> tables, Fn query);

    // Queued jobs finish, the connection closes, every watch stream ends; later calls fail.
    QFuture<void> close() { return core_->close(); }
    bool isClosed() const { return core_->isClosed(); }

    // Completes when every submitted job has ended and its watchers have been told (tests).
    QCoro::Task<void> idle();

private:
    template <typename T>
    struct WatchState {
        StreamListener<T> listener;
        bool active = true;
        DatabaseCore::WatcherId id = 0;
    };

    static StateError closedError() { return StateError(QStringLiteral("Database is closed.")); }

    std::shared_ptr<DatabaseCore> core_;
    std::unique_ptr<SongDao> songDao_;
    std::unique_ptr<SetlistDao> setlistDao_;
    std::unique_ptr<PresetDao> presetDao_;
};

template <typename Fn>
auto AppDatabase::run(Fn job) -> QFuture<std::invoke_result_t<Fn&, DbSession&>> {
    using R = std::invoke_result_t<Fn&, DbSession&>;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    QFuture<R> future = promise->future();
    if constexpr (std::is_void_v<R>) {
        const bool queued = core_->submit([job = std::move(job)](DbSession& session) mutable { job(session); },
                                          [promise](std::exception_ptr error) {
                                              if (error) promise->setException(error);
                                              promise->finish();
                                          });
        if (!queued) {
            promise->setException(std::make_exception_ptr(closedError()));
            promise->finish();
        }
    } else {
        auto result = std::make_shared<std::optional<R>>();
        const bool queued = core_->submit(
            [job = std::move(job), result](DbSession& session) mutable { result->emplace(job(session)); },
            [promise, result](std::exception_ptr error) {
                if (error) {
                    promise->setException(error);
                } else {
                    promise->addResult(std::move(**result));
                }
                promise->finish();
            });
        if (!queued) {
            promise->setException(std::make_exception_ptr(closedError()));
            promise->finish();
        }
    }
    return future;
}

template <typename T, typename Fn>
Stream<T> AppDatabase::watch(std::set<QString> tables, Fn query) {
    std::weak_ptr<DatabaseCore> weakCore = core_;
    auto sharedQuery = std::make_shared<Fn>(std::move(query));
    return Stream<T>([weakCore, tables = std::move(tables), sharedQuery](StreamListener<T> listener) -> Subscription {
        auto core = weakCore.lock();
        if (!core || core->isClosed()) {
            if (listener.onDone) listener.onDone();
            return {};
        }
        auto state = std::make_shared<WatchState<T>>(WatchState<T>{std::move(listener)});
        std::weak_ptr<WatchState<T>> weakState = state;
        auto rerun = [weakCore, weakState, sharedQuery] {
            auto core = weakCore.lock();
            if (!core) return;
            auto result = std::make_shared<std::optional<T>>();
            core->submit([sharedQuery, result](DbSession& session) { result->emplace((*sharedQuery)(session)); },
                         [weakState, result](std::exception_ptr error) {
                             auto state = weakState.lock();
                             if (!state || !state->active) return;
                             if (error) {
                                 if (state->listener.onError) state->listener.onError(error);
                             } else if (state->listener.onValue) {
                                 state->listener.onValue(**result);
                             }
                         });
        };
        auto end = [weakState] {
            auto state = weakState.lock();
            if (!state || !state->active) return;
            state->active = false;
            if (state->listener.onDone) state->listener.onDone();
        };
        state->id = core->addWatcher(tables, rerun, end);
        rerun();
        return Subscription([weakCore, state] {
            state->active = false;
            if (auto core = weakCore.lock()) core->removeWatcher(state->id);
        });
    });
}

}  // namespace orvanta
