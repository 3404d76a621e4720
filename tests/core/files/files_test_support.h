#pragma once

#include "core/files/linked_audio_storage_path_provider.h"
#include "core/logging/logger.h"
#include "support/temp_dir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace orvanta::testing {

// Fixed folders inside a temporary directory, counting how often each is asked for.
class FixedStoragePaths final : public LinkedAudioStoragePathProvider {
public:
    explicit FixedStoragePaths(const TempDir& root)
        : support_(root.filePath("support")), documents_(root.filePath("documents")) {
        QDir().mkpath(support_);
        QDir().mkpath(documents_);
    }
    QString support() const { return support_; }
    QString documents() const { return documents_; }
    QString linkedAudio() const { return QDir(support_).filePath("linked_audio"); }
    int requests() const { return requests_; }

    QCoro::Task<QString> getApplicationSupportPath() override {
        ++requests_;
        co_return QString(support_);  // a copy: gcc 12 moves from a member named in co_return
    }
    QCoro::Task<QString> getApplicationDocumentsPath() override {
        ++requests_;
        co_return QString(documents_);
    }

private:
    QString support_;
    QString documents_;
    int requests_ = 0;
};

inline QString writeFile(const QString& path, const QByteArray& bytes = "audio") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("write failed");
    return path;
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Every entry of a folder, hidden ones included.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Lets FINE records through for the lifetime of a test.
class FineLogging {
public:
    FineLogging() : previous_(Logging::rootLevel()) { Logging::setRootLevel(LogLevel::Fine); }
    ~FineLogging() { Logging::setRootLevel(previous_); }

private:
    LogLevel previous_;
};

}  // namespace orvanta::testing
