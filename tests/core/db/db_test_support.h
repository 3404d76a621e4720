#pragma once

#include "core/async/stream.h"
#include "core/db/app_database.h"
#include "core/domain/song.h"

#include "support/temp_dir.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>

#include <SQLiteCpp/Database.h>

#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace orvanta::testing {

// Options for a database file in a temporary folder, with a short busy timeout.
DatabaseOptions testDatabaseOptions(const QString& filePath);

template <typename T>
QCoro::Task<T> awaitTask(QFuture<T> future) {
    if constexpr (std::is_void_v<T>) {
        co_await future;
    } else {
        co_return co_await future;
    }
}

// Waits on the UI loop for a future; its error is thrown.
template <typename T>
T await(QFuture<T> future) {
    return QCoro::waitFor(awaitTask(std::move(future)));
}

// Waits until every job of the database has ended and its watchers were told.
void awaitIdle(AppDatabase& database);

// Runs future and returns its error text (fails the test when it succeeds).
template <typename T>
QString awaitError(QFuture<T> future) {
    try {
        await(std::move(future));
    } catch (const std::exception& error) {
        return errorText(error);
    }
    return QStringLiteral("<no error>");
}

// Records everything a stream delivers.
template <typename T>
struct StreamRecorder {
    std::vector<T> values;
    std::vector<QString> errors;
    bool done = false;
    Subscription subscription;

    void listen(const Stream<T>& stream) {
        subscription = stream.subscribe([this](const T& value) { values.push_back(value); },
                                        [this](std::exception_ptr error) { errors.push_back(errorText(error)); },
                                        [this] { done = true; });
    }
};

// A small song of every part: tempo changes, a loop with an ending carrying its own items, events
// with and without cues, patterns with and without repeat pass, linked audio.
Song sampleSong(const QString& id, const QString& title = QStringLiteral("Sample"), qint64 createdAtSeconds = 1700000000);

// A random song of realistic size (for the property test and the benchmark).
Song randomSong(std::mt19937& random, const QString& id, qint64 createdAtSeconds);

// A fresh random version-4 UUID text.
QString newId();

// Direct SQLite access to a database file, for building old files and tampering with rows.
std::unique_ptr<SQLite::Database> openRaw(const QString& filePath);

// SHA-256 of a file's bytes (to show a file was left untouched).
QByteArray fileDigest(const QString& filePath);

}  // namespace orvanta::testing
