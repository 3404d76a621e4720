/*
 * Converts QString paths for std::filesystem and checks for regular files without throwing.
 */
#include "core/files/regular_file.h"

#include <QFile>

#include <system_error>

namespace orvanta {

std::filesystem::path toFilesystemPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    // Elsewhere the path goes through QFile::encodeName, the same byte encoding Qt uses for its
    // own file access.
    const QByteArray encoded = QFile::encodeName(path);
    return std::filesystem::path(std::string(encoded.constData(), static_cast<std::size_t>(encoded.size())));
#endif
}

bool isRegularFile(const QString& path) {
    if (path.isEmpty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(toFilesystemPath(path), error) && !error;
}

}  // namespace orvanta
