/*
 * Resolves the application-support and documents folders through QStandardPaths, and throws an
 * IoError naming the folder when the platform reports an empty writable location.
 */
#include "core/files/linked_audio_storage_path_provider.h"

#include "core/errors/orvanta_error.h"

#include <QStandardPaths>

namespace orvanta {
namespace {

QString writableFolder(QStandardPaths::StandardLocation location, const char* what) {
    const QString path = QStandardPaths::writableLocation(location);
    // An empty path is never returned; the folder word in the message, for example "documents",
    // comes from the caller.
    if (path.isEmpty()) throw IoError(QStringLiteral("The %1 directory is not available.").arg(QLatin1String(what)));
    return path;
}

}  // namespace

QCoro::Task<QString> SystemLinkedAudioStoragePathProvider::getApplicationSupportPath() {
    co_return writableFolder(QStandardPaths::AppDataLocation, "application-support");
}

QCoro::Task<QString> SystemLinkedAudioStoragePathProvider::getApplicationDocumentsPath() {
    co_return writableFolder(QStandardPaths::DocumentsLocation, "documents");
}

}  // namespace orvanta
