#pragma once

#include "core/async/stream.h"
#include "core/db/app_database.h"
#include "core/db/table_schema.h"
#include "core/domain/song.h"

#include "support/temp_dir.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>

#include <SQLiteCpp/Database.h>

#include <exception>
#include <ostream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace orvanta::testing {

// Options for a database file in a temporary folder, with a short busy timeout.
DatabaseOptions testDatabaseOptions(const QString& filePath);

// Runs the UI loop until the future has finished, then returns its result or throws its error.
// (QCoro::waitFor never returns when the awaited task throws, so tests wait this way.)
template <typename T>
T await(QFuture<T> future) {
    while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();
    } else {
        return future.result();
    }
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

// The song the crash helper's save scenario writes over sampleSong("s1").
Song crashHelperChangedSong();

// A fresh random version-4 UUID text.
QString newId();

// Direct SQLite access to a database file, for building old files and tampering with rows.
std::unique_ptr<SQLite::Database> openRaw(const QString& filePath);

// The tables of an older file, built from today's: version 3 adds a bookmark column to the four tables
// that had one, version 2 lacks the five tables that came with version 3, version 1 also lacks the two
// preset columns that came with version 2.
std::vector<TableSpec> oldSchema(int version);

// Writes a file of an older version with three songs (sampleSong "song-0".."song-2", without endings
// below version 3), a preset, a setlist with an item and a step, and bookmark values; returns the songs.
std::vector<Song> writeOldFile(const QString& filePath, int version);

// SHA-256 of a file's bytes (to show a file was left untouched).
QByteArray fileDigest(const QString& filePath);

}  // namespace orvanta::testing
