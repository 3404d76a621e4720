/*
 * Tests AppDatabase's job queue, nested transactions, error reporting, watched queries and
 * shutdown against a real SQLite file in a temporary folder. Each test gets a fresh database from
 * the fixture. setlistIds submits a read job and blocks on it, and watchSetlists returns a stream
 * that reruns the same id query after writes to "setlists". Tests submit work with run or
 * transaction, wait with await or awaitIdle, and collect stream output with StreamRecorder.
 */
#include "core/db/app_database.h"
#include "core/db/app_schema.h"
#include "core/db/table_rows.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// dir is declared before database, so the folder exists when the database opens its file inside
// it, and it is destroyed only after the database.
struct DatabaseCoreTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};

    // Every row gets the same timestamp and the title "Set " plus the id, so rows differ only by
    // id; reusing an id inserts a duplicate key.
    static TableCompanion setlist(const QString& id) {
        return SetlistsCompanion::insert(SetlistRow{id, "Set " + id, QDateTime::fromSecsSinceEpoch(100)});
    }

    // Ordering by id keeps the result stable, so tests can compare it with an exact vector.
    std::vector<QString> setlistIds() {
        return await(database.run([](DbSession& session) {
            std::vector<QString> ids;
            for (const auto& row : session.select("SELECT \"id\" FROM \"setlists\" ORDER BY \"id\""))
                ids.push_back(std::get<QString>(row.values()[0]));
            return ids;
        }));
    }

    // Only writes to the tables listed here make the query rerun; the lambda itself only reads.
    Stream<std::vector<QString>> watchSetlists() {
        return database.watch<std::vector<QString>>({"setlists"}, [](DbSession& session) {
            std::vector<QString> ids;
            for (const auto& row : session.select("SELECT \"id\" FROM \"setlists\" ORDER BY \"id\""))
                ids.push_back(std::get<QString>(row.values()[0]));
            return ids;
        });
    }
};

}  // namespace

// Each job pushes its index and returns the new size, so job i returns i + 1 only if jobs 0..i-1
// all ran before it; for example, job 5 returns 6. The vector is unguarded, so this relies on jobs
// running one by one on the worker.
TEST_F(DatabaseCoreTest, JobsRunOneAtATimeInSubmissionOrder) {
    auto order = std::make_shared<std::vector<int>>();  // touched only on the worker
    std::vector<QFuture<int>> futures;
    for (int i = 0; i < 20; ++i)
        futures.push_back(database.run([order, i](DbSession&) {
            order->push_back(i);
            return static_cast<int>(order->size());
        }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(await(futures[static_cast<std::size_t>(i)]), i + 1);
}

// Both halves check which rows survive, in id order, after an inner scope or an outer body throws.
TEST_F(DatabaseCoreTest, NestedTransactionIsASavepointOfTheOuterOne) {
    // The inner scope fails and rolls back alone; the outer one commits what it did itself.
    await(database.transaction([](DbSession& session) {
        session.insert(setlist("a"));
        try {
            inTransaction(session, [](DbSession& s) {
                s.insert(setlist("b"));
                throw StateError("inner failure");
            });
        } catch (const StateError&) {
        }
        session.insert(setlist("c"));
    }));
    EXPECT_EQ(setlistIds(), (std::vector<QString>{"a", "c"}));

    // A failure of the outer body rolls back every inner scope it committed, and reaches the caller.
    const QString error = awaitError(database.transaction([](DbSession& session) {
        inTransaction(session, [](DbSession& s) { s.insert(setlist("d")); });
        throw StateError("outer failure");
    }));
    EXPECT_EQ(error, "outer failure");
    EXPECT_EQ(setlistIds(), (std::vector<QString>{"a", "c"}));
}

// The second insert of "a" breaks the id's uniqueness, so the transaction fails with SQLite's own
// message and "b" is rolled back with it.
TEST_F(DatabaseCoreTest, AFailingStatementRollsBackWithSqliteReasonUnmasked) {
    await(database.run([](DbSession& session) { session.insert(setlist("a")); }));
    const QString error = awaitError(database.transaction([](DbSession& session) {
        session.insert(setlist("b"));
        session.insert(setlist("a"));  // the id is taken
    }));
    EXPECT_TRUE(error.contains("UNIQUE constraint failed: setlists.id")) << error.toStdString();
    EXPECT_EQ(setlistIds(), (std::vector<QString>{"a"}));
}

TEST_F(DatabaseCoreTest, WatchEmitsOnALaterTurnAndAfterEachWriteToItsTables) {
    StreamRecorder<std::vector<QString>> recorder;
    recorder.listen(watchSetlists());
    // The first value arrives only after the event loop has turned, never synchronously within
    // listen.
    EXPECT_TRUE(recorder.values.empty());  // never inside subscribe
    awaitIdle(database);
    ASSERT_EQ(recorder.values.size(), 1u);

    await(database.run([](DbSession& session) { session.insert(setlist("a")); }));
    awaitIdle(database);
    ASSERT_EQ(recorder.values.size(), 2u);
    EXPECT_EQ(recorder.values.back(), std::vector<QString>{"a"});

    // Another table, a delete of nothing, and a read leave the watch alone.
    await(database.run([](DbSession& session) {
        session.insert(MetronomePresetsCompanion::insert(
            MetronomePresetRow{"p", "P", 100, 4, 4, "one", "tock", 100, "[]", {}, {}, {}, {}}));
        // A delete that matches no row, a write to another table and a plain select must not count
        // as changes to "setlists".
        session.deleteWhere(schema::setlists(), "\"id\" = ?", {QString("missing")});
        session.select("SELECT * FROM \"setlists\"");
    }));
    awaitIdle(database);
    EXPECT_EQ(recorder.values.size(), 2u);

    // Writes inside one transaction reach the watch once, after it ended.
    await(database.transaction([](DbSession& session) {
        session.insert(setlist("b"));
        session.insert(setlist("c"));
    }));
    awaitIdle(database);
    ASSERT_EQ(recorder.values.size(), 3u);
    EXPECT_EQ(recorder.values.back(), (std::vector<QString>{"a", "b", "c"}));
}

// The second recorder's subscription ends when it leaves the inner scope; the shared stream must
// keep serving the first recorder.
TEST_F(DatabaseCoreTest, OneListenerLeavingDoesNotEndTheOthers) {
    const auto stream = watchSetlists();
    StreamRecorder<std::vector<QString>> stays;
    stays.listen(stream);
    {
        StreamRecorder<std::vector<QString>> leaves;
        leaves.listen(stream);
        awaitIdle(database);
        EXPECT_EQ(leaves.values.size(), 1u);
    }
    await(database.run([](DbSession& session) { session.insert(setlist("a")); }));
    awaitIdle(database);
    EXPECT_EQ(stays.values.size(), 2u);
    EXPECT_FALSE(stays.done);
}

// The query throws until fail is cleared, so the first run is delivered to the error callback; the
// next write reruns it and delivers a count of 1 without ending the stream.
TEST_F(DatabaseCoreTest, AQueryErrorIsEmittedAndTheStreamGoesOn) {
    auto fail = std::make_shared<std::atomic<bool>>(true);
    StreamRecorder<int> recorder;
    recorder.listen(database.watch<int>({"setlists"}, [fail](DbSession& session) -> int {
        if (fail->load()) throw FormatError("broken");
        return static_cast<int>(session.selectInteger("SELECT count(*) FROM \"setlists\""));
    }));
    awaitIdle(database);
    EXPECT_EQ(recorder.errors, std::vector<QString>{"broken"});
    fail->store(false);
    await(database.run([](DbSession& session) { session.insert(setlist("a")); }));
    awaitIdle(database);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_FALSE(recorder.done);
}

// A job queued before close still finishes with 7, open streams complete, and later calls fail
// with "Database is closed." A watch started after close completes at once.
TEST_F(DatabaseCoreTest, CloseFinishesQueuedJobsEndsStreamsAndRefusesLaterCalls) {
    StreamRecorder<std::vector<QString>> recorder;
    recorder.listen(watchSetlists());
    auto queued = database.run([](DbSession& session) {
        session.insert(setlist("a"));
        return 7;
    });
    auto closing = database.close();
    EXPECT_EQ(await(queued), 7);
    await(closing);
    EXPECT_TRUE(recorder.done);
    EXPECT_EQ(awaitError(database.run([](DbSession&) {})), "Database is closed.");

    StreamRecorder<std::vector<QString>> late;
    late.listen(watchSetlists());
    EXPECT_TRUE(late.done);
    await(database.close());  // closing twice is harmless
}

// The five jobs are not awaited one by one, yet idle waits for all of them and their reruns: six
// values, the first emission plus one per insert, with the last holding all five ids.
TEST_F(DatabaseCoreTest, IdleWaitsForJobsAndTheWatchRerunsTheyCause) {
    StreamRecorder<std::vector<QString>> recorder;
    recorder.listen(watchSetlists());
    for (int i = 0; i < 5; ++i)
        database.run([i](DbSession& session) { session.insert(setlist(QString::number(i))); });
    awaitIdle(database);
    EXPECT_EQ(recorder.values.size(), 6u);
    EXPECT_EQ(recorder.values.back().size(), 5u);
}
