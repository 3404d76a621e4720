/*
 * Keeps the preferences as one ordered JSON object in memory and writes it through a coroutine
 * loop that hands each write to a worker thread. requestWrite makes or reuses a single pending_
 * save; writeLoop takes it, snapshots the values, runs writeFile on the worker and completes the
 * save's future, so every save that arrives during a write joins the same next one. The file is
 * read lazily by ensureRead; an unreadable file makes every read throw until the first change, and
 * the next write renames it aside instead of overwriting it. The destructor clears the shared
 * alive_ flag, waits on the in-flight job's own lock, and writes any pending state on its own
 * thread.
 */
#include "core/preferences/json_preferences_store.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/files/run_on_worker.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// Keys are stored in the JSON as UTF-8 std::strings.
std::string keyText(const QString& key) { return key.toStdString(); }

// For example, a key metronome_bpm and the text "an integer" give: Preference "metronome_bpm" must
// be an integer.
QString typeError(const QString& key, const char* what) {
    return QStringLiteral("Preference \"%1\" must be %2.").arg(key, QLatin1String(what));
}

// Runs on the writer thread; returns an error text, empty on success.
QString writeFile(const QString& path, const QByteArray& bytes, bool moveAside) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Cannot create the preferences folder %1.").arg(info.absolutePath());
    if (moveAside && QFile::exists(path)) {
        // The UTC timestamp to the millisecond gives each moved-aside file its own name, so an
        // earlier one is not in the way of the rename.
        const QString aside = path + QStringLiteral(".unreadable-") +
                              QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
        if (!QFile::rename(path, aside))
            return QStringLiteral("Cannot move the unreadable preferences file %1 aside.").arg(path);
    }
    // QSaveFile writes to a temporary file and commit() replaces the target in one step, so a
    // failed write leaves the previous file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write the preferences file %1: %2").arg(path, file.errorString());
    // A short write and a failed commit are both errors; an uncommitted QSaveFile discards its
    // temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write the preferences file %1: %2").arg(path, file.errorString());
    return {};
}

}  // namespace

// The future is taken once at construction, so any number of callers can share the same outcome.
struct JsonPreferencesStore::PendingWrite {
    QPromise<void> promise;
    QFuture<void> future;
    PendingWrite() {
        promise.start();
        future = promise.future();
    }
    // An empty error is success.
    void complete(const QString& error) {
        // A non-empty error reaches every awaiting caller as an IoError.
        if (!error.isEmpty()) promise.setException(std::make_exception_ptr(IoError(error)));
        promise.finish();
    }
};

// One write on the writer thread. The thread touches nothing of the store: it works on its own
// copies and reports here, under the job's own lock, so the store can wait for it to end.
struct JsonPreferencesStore::WriteJob {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    QString error;

    // done and error are set under the lock and the notify comes after it is released; the lock is
    // what makes the values visible to the waiting thread.
    void finish(QString writeError) {
        {
            const std::lock_guard lock(mutex);
            error = std::move(writeError);
            done = true;
        }
        ended.notify_all();
    }
    QString waitForEnd() {
        std::unique_lock lock(mutex);
        // The predicate covers both spurious wakeups and a finish that happened before the wait
        // began.
        ended.wait(lock, [this] { return done; });
        return error;
    }
};

QString JsonPreferencesStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

JsonPreferencesStore::JsonPreferencesStore(QString folder)
    : filePath_(QDir(folder).filePath(fileName())) {}

JsonPreferencesStore::~JsonPreferencesStore() {
    // The write loop, resumed later, sees that the store is gone and touches nothing.
    *alive_ = false;
    // inFlight_ is set while the worker may still be writing; waiting here keeps the pending write
    // below from running on the same file at the same time.
    if (inFlight_) {
        const QString error = inFlight_->waitForEnd();
        // The write loop will not resume with the store alive, so the in-flight save is completed
        // here.
        inFlightWrite_->complete(error);
    }
    if (pending_) {
        const bool moveAside = std::exchange(moveAsideBeforeWrite_, false);
        // The newest pending state is written synchronously on the destroying thread, still moving
        // an unreadable file aside when that is flagged.
        pending_->complete(writeFile(filePath_, snapshot(), moveAside));
    }
}

void JsonPreferencesStore::ensureRead() {
    if (read_) return;
    // read_ is set before reading, so a failed read is not retried; a missing file simply leaves
    // the empty object.
    read_ = true;
    QFile file(filePath_);
    if (!file.exists()) return;
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw FormatError(QStringLiteral("Cannot read the preferences file %1: %2").arg(filePath_, file.errorString()));
        const QByteArray bytes = file.readAll();
        Json parsed;
        try {
            parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
        } catch (const Json::exception& e) {
            throw FormatError(QStringLiteral("The preferences file %1 is not valid JSON: %2")
                                  .arg(filePath_, QString::fromUtf8(e.what())));
        }
        if (!parsed.is_object())
            throw FormatError(QStringLiteral("The preferences file %1 does not hold a JSON object.").arg(filePath_));
        values_ = std::move(parsed);
    } catch (const FormatError&) {
        // Only FormatError is kept; it is rethrown by each lookup until markChanged clears it.
        readError_ = std::current_exception();
        moveAsideBeforeWrite_ = true;
    }
}

const nlohmann::ordered_json* JsonPreferencesStore::lookup(const QString& key) {
    ensureRead();
    if (readError_) std::rethrow_exception(readError_);
    const auto it = values_.find(keyText(key));
    if (it == values_.end()) return nullptr;
    // The pointer points into values_ and stays valid only until the next change.
    return &*it;
}

std::optional<std::int64_t> JsonPreferencesStore::getInt64(const QString& key) {
    const Json* value = lookup(key);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        // nlohmann stores large positive numbers as unsigned, so anything from 2^63 up is rejected
        // instead of wrapping to a negative value.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw FormatError(typeError(key, "an integer that fits in 64 bits"));
        return static_cast<std::int64_t>(number);
    }
    // A float such as 1.5 is rejected, not truncated.
    if (!value->is_number_integer()) throw FormatError(typeError(key, "an integer"));
    return value->get<std::int64_t>();
}

std::optional<int> JsonPreferencesStore::getInt(const QString& key) {
    const auto value = getInt64(key);
    if (!value) return std::nullopt;
    // For example, 3,000,000,000 fits in int64 but not in int and is rejected.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw FormatError(typeError(key, "an integer that fits in 32 bits"));
    return static_cast<int>(*value);
}

std::optional<bool> JsonPreferencesStore::getBool(const QString& key) {
    const Json* value = lookup(key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) throw FormatError(typeError(key, "a boolean"));
    return value->get<bool>();
}

std::optional<QString> JsonPreferencesStore::getString(const QString& key) {
    const Json* value = lookup(key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw FormatError(typeError(key, "a string"));
    return QString::fromStdString(value->get<std::string>());
}

void JsonPreferencesStore::markChanged() {
    ensureRead();
    // From now on the values are the user's, not the unreadable file's.
    if (readError_) {
        // The unread contents are dropped and the values start from an empty object;
        // moveAsideBeforeWrite_ stays set, so the unreadable file is still kept aside by the next
        // write.
        readError_ = nullptr;
        values_ = Json::object();
    }
}

void JsonPreferencesStore::setInt(const QString& key, std::int64_t value) {
    markChanged();
    values_[keyText(key)] = value;
}

void JsonPreferencesStore::setBool(const QString& key, bool value) {
    markChanged();
    values_[keyText(key)] = value;
}

void JsonPreferencesStore::setString(const QString& key, const QString& value) {
    markChanged();
    values_[keyText(key)] = value.toStdString();
}

void JsonPreferencesStore::remove(const QString& key) {
    markChanged();
    values_.erase(keyText(key));
}

QCoro::Task<void> JsonPreferencesStore::save() {
    co_await requestWrite();
}

QCoro::Task<void> JsonPreferencesStore::flush() {
    // pending_ runs after the in-flight write, so awaiting it also covers the in-flight one; only
    // when nothing is pending does the in-flight save decide.
    const auto last = pending_ ? pending_ : inFlightWrite_;
    if (!last) co_return;
    const QFuture<void> written = last->future;
    co_await written;
}

QByteArray JsonPreferencesStore::snapshot() const {
    const std::string text = values_.dump(2) + "\n";
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QFuture<void> JsonPreferencesStore::requestWrite() {
    // Reading first means a first write cannot replace a file it never read with an empty object,
    // and it flags an unreadable file to be moved aside.
    ensureRead();
    if (!pending_) pending_ = std::make_shared<PendingWrite>();
    QFuture<void> future = pending_->future;
    // writing_ makes sure only one loop runs; a running loop will pick up pending_ itself.
    if (!writing_) {
        writing_ = true;
        spawnGuarded(writeLoop());
    }
    return future;
}

QCoro::Task<void> JsonPreferencesStore::writeLoop() {
    // The flag is copied into the coroutine frame because the store may be destroyed while the
    // loop is suspended.
    const auto alive = alive_;
    // Taking pending_ leaves it null, so saves made during this write create a fresh PendingWrite
    // for the next round.
    while (auto write = std::exchange(pending_, nullptr)) {
        // The snapshot is taken when the write starts, so it holds the newest state.
        const QByteArray bytes = snapshot();
        const bool moveAside = std::exchange(moveAsideBeforeWrite_, false);
        auto job = std::make_shared<WriteJob>();
        inFlight_ = job;
        inFlightWrite_ = write;
        // The worker gets copies of the path and the bytes plus the shared job, and never touches
        // the store.
        auto work = [job, path = filePath_, bytes, moveAside] { job->finish(writeFile(path, bytes, moveAside)); };
        auto writing = runOnWorker(std::move(work));
        co_await writing;
        if (!*alive) co_return;  // the store is gone; its destructor waited for the file and completed the save
        inFlight_.reset();
        inFlightWrite_.reset();
        const QString error = job->waitForEnd();
        // A failed write that was meant to move the unreadable file aside sets the flag again, so
        // the next attempt still moves it.
        if (!error.isEmpty() && moveAside) moveAsideBeforeWrite_ = true;
        write->complete(error);
    }
    // writing_ is cleared only once nothing is pending; a later request starts a new loop.
    writing_ = false;
}

}  // namespace orvanta
