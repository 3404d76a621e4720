#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace orvanta {

// The typed key-value store behind the metronome and mixer settings: one JSON object
// in one file, shared by both settings repositories (one file, one writer).
//
// The file is read once, on first use. Values keep their JSON type, so an integer
// stays an integer after a restart and a value of the wrong type under a key is an
// error, not a silent conversion. Writes replace the file atomically on a worker
// thread; while one write runs, only the newest state waits for the next one, so a
// slider that saves on every step costs at most one queued write.
class JsonPreferencesStore {
public:
    static QString fileName() { return QStringLiteral("preferences.json"); }
    // The application's per-user config folder.
    static QString defaultFolder();

    explicit JsonPreferencesStore(QString folder);
    // Waits for a running write to end, then writes the newest pending state itself, so the last
    // save before shut-down is on disk and every save completes.
    ~JsonPreferencesStore();
    JsonPreferencesStore(const JsonPreferencesStore&) = delete;
    JsonPreferencesStore& operator=(const JsonPreferencesStore&) = delete;

    QString filePath() const { return filePath_; }

    // Reading: std::nullopt for an absent key. A value of another type, an integer that
    // does not fit, or a file that could not be read raises a FormatError.
    std::optional<int> getInt(const QString& key);
    std::optional<std::int64_t> getInt64(const QString& key);
    std::optional<bool> getBool(const QString& key);
    std::optional<QString> getString(const QString& key);

    // Changes take effect in memory at once and reach the file with the next save().
    void setInt(const QString& key, std::int64_t value);
    void setBool(const QString& key, bool value);
    void setString(const QString& key, const QString& value);
    void remove(const QString& key);

    // Writes every value; completes when a write holding the current values is on disk.
    // Fails with an IoError when that write fails (the values stay in memory, and the
    // next save writes them again).
    QCoro::Task<void> save();
    // Completes when every save requested so far is on disk (at once when none is outstanding);
    // fails like the last of them.
    QCoro::Task<void> flush();

private:
    struct PendingWrite;
    struct WriteJob;

    void ensureRead();
    const nlohmann::ordered_json* lookup(const QString& key);
    void markChanged();
    QFuture<void> requestWrite();
    // Writes pending states one after the other until none is left.
    QCoro::Task<void> writeLoop();
    QByteArray snapshot() const;

    QString filePath_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    bool read_ = false;
    std::exception_ptr readError_;
    // The file on disk could not be read: it is moved aside, not overwritten, by the next write.
    bool moveAsideBeforeWrite_ = false;

    bool writing_ = false;
    std::shared_ptr<PendingWrite> pending_;
    // The write on the writer thread, and the save it completes.
    std::shared_ptr<WriteJob> inFlight_;
    std::shared_ptr<PendingWrite> inFlightWrite_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
