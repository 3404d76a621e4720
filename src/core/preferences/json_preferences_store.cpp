#include "core/preferences/json_preferences_store.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>
#include <string>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

std::string keyText(const QString& key) { return key.toStdString(); }

QString typeError(const QString& key, const char* what) {
    return QStringLiteral("Preference \"%1\" must be %2.").arg(key, QLatin1String(what));
}

// Runs on the writer thread; returns an error text, empty on success.
QString writeFile(const QString& path, const QByteArray& bytes, bool moveAside) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Cannot create the preferences folder %1.").arg(info.absolutePath());
    if (moveAside && QFile::exists(path)) {
        const QString aside = path + QStringLiteral(".unreadable-") +
                              QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
        if (!QFile::rename(path, aside))
            return QStringLiteral("Cannot move the unreadable preferences file %1 aside.").arg(path);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write the preferences file %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write the preferences file %1: %2").arg(path, file.errorString());
    return {};
}

}  // namespace

struct JsonPreferencesStore::PendingWrite {
    QPromise<void> promise;
    QFuture<void> future;
    PendingWrite() {
        promise.start();
        future = promise.future();
    }
};

QString JsonPreferencesStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

JsonPreferencesStore::JsonPreferencesStore(QString folder)
    : filePath_(QDir(folder).filePath(fileName())) {
    writer_.setMaxThreadCount(1);
}

JsonPreferencesStore::~JsonPreferencesStore() {
    *alive_ = false;
    writer_.waitForDone();
}

void JsonPreferencesStore::ensureRead() {
    if (read_) return;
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
        readError_ = std::current_exception();
        moveAsideBeforeWrite_ = true;
    }
}

const nlohmann::ordered_json* JsonPreferencesStore::lookup(const QString& key) {
    ensureRead();
    if (readError_) std::rethrow_exception(readError_);
    const auto it = values_.find(keyText(key));
    if (it == values_.end()) return nullptr;
    return &*it;
}

std::optional<std::int64_t> JsonPreferencesStore::getInt64(const QString& key) {
    const Json* value = lookup(key);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw FormatError(typeError(key, "an integer that fits in 64 bits"));
        return static_cast<std::int64_t>(number);
    }
    if (!value->is_number_integer()) throw FormatError(typeError(key, "an integer"));
    return value->get<std::int64_t>();
}

std::optional<int> JsonPreferencesStore::getInt(const QString& key) {
    const auto value = getInt64(key);
    if (!value) return std::nullopt;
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

QFuture<void> JsonPreferencesStore::requestWrite() {
    ensureRead();
    if (!pending_) pending_ = std::make_shared<PendingWrite>();
    QFuture<void> future = pending_->future;
    if (!writing_) {
        writing_ = true;
        spawnGuarded(writeLoop());
    }
    return future;
}

QCoro::Task<void> JsonPreferencesStore::writeLoop() {
    const auto alive = alive_;
    while (auto write = std::exchange(pending_, nullptr)) {
        // The snapshot is taken when the write starts, so it holds the newest state.
        const std::string text = values_.dump(2) + "\n";
        const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
        const bool moveAside = std::exchange(moveAsideBeforeWrite_, false);
        QFuture<QString> written = QtConcurrent::run(&writer_, writeFile, filePath_, bytes, moveAside);
        const QString error = co_await written;
        if (!*alive) co_return;  // the store is gone; its destructor waited for the file
        if (!error.isEmpty()) {
            if (moveAside) moveAsideBeforeWrite_ = true;
            write->promise.setException(std::make_exception_ptr(IoError(error)));
        }
        write->promise.finish();
    }
    writing_ = false;
}

}  // namespace orvanta
