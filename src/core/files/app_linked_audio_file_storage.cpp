/*
 * Keeps copies of users' audio in an application-owned folder and deletes files only from it.
 * copyToStorage asks the path provider for the support folder and names the copy from the UUID
 * generator plus a filtered extension. It then copies on a worker through QSaveFile, so nothing
 * half-written appears. deleteFromStorage first checks the path lexically, then by canonical
 * paths, that the file's parent is the storage folder. Off Windows, it removes the file relative
 * to an open folder descriptor without following the entry. Deleted and skipped outcomes are
 * logged; an absent file ends quietly.
 */
#include "core/files/app_linked_audio_file_storage.h"

#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"
#include "core/files/run_on_worker.h"
#include "core/logging/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvanta {
namespace {

const Logger& logger() {
    static const Logger log("LinkedAudioFileStorage");
    return log;
}

constexpr qsizetype kMaxExtensionLength = 8;
// Copies in 1 MiB blocks, so memory use stays bounded whatever the file's size.
constexpr qint64 kCopyBlockBytes = 1 << 20;

#ifdef Q_OS_WIN
// Path comparisons are case-insensitive on Windows and exact elsewhere.
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// Cuts after the last separator of either kind. With none, lastIndexOf gives -1 and mid(0) keeps
// the whole name, e.g. "a\\b/c.WAV" gives "c.WAV".
QString lastPathComponent(const QString& name) {
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1);
}

QString storageFolder(const QString& supportPath) { return QDir(supportPath).filePath(linkedAudioFolderName()); }

// Copies source to target through a temporary file in the target's folder that is renamed
// into place only when every byte is written.
void copyFileAtomically(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Could not read %1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
    QByteArray block;
    for (;;) {
        block = in.read(kCopyBlockBytes);
        // A read error also yields an empty block, so the loop ends the same way on failure; the
        // check after the loop tells the two apart.
        if (block.isEmpty()) break;
        if (out.write(block) != block.size()) {
            // cancelWriting makes the commit fail, so the temporary file is dropped and any
            // existing target is left unchanged.
            out.cancelWriting();
            throw IoError(QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        throw IoError(QStringLiteral("Could not read %1: %2").arg(source, in.errorString()));
    }
    // Only the commit renames the temporary file onto the target.
    if (!out.commit()) throw IoError(QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
}

QString copyIntoFolder(const QString& source, const QString& folder, const QString& storedName) {
    // Checked before the folder is made, so a missing source does not create the storage folder.
    if (!isRegularFile(source)) throw StateError(QStringLiteral("Source audio file does not exist: %1").arg(source));
    if (!QDir().mkpath(folder)) throw IoError(QStringLiteral("Could not create the folder %1").arg(folder));
    const QString target = QDir(folder).filePath(storedName);
    copyFileAtomically(source, target);
    return target;
}

// Deleted removed the file. Absent means nothing was there. Skipped means the entry was outside
// the folder, or was not a regular file.
enum class DeleteOutcome { Deleted, Absent, Skipped };

// Removes name from the folder open at folderFd, only when it is a regular file there; the
// entry itself is never followed, so a symbolic link is not a way out.
DeleteOutcome removeRegularFileIn(const QString& canonicalFolder, const QString& name) {
#ifdef Q_OS_WIN
    const QString path = QDir(canonicalFolder).filePath(name);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return DeleteOutcome::Absent;
    if (info.isSymLink() || !info.isFile()) return DeleteOutcome::Skipped;
    QFile file(path);
    if (!file.remove()) throw IoError(QStringLiteral("Could not delete %1: %2").arg(path, file.errorString()));
    return DeleteOutcome::Deleted;
#else
    const int folderFd = ::open(QFile::encodeName(canonicalFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folderFd < 0) {
        if (errno == ENOENT) return DeleteOutcome::Absent;
        throw IoError(QStringLiteral("Could not open %1: %2").arg(canonicalFolder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QByteArray entry = QFile::encodeName(name);
    struct stat status {};
    DeleteOutcome outcome = DeleteOutcome::Skipped;
    int error = 0;
    // AT_SYMLINK_NOFOLLOW stats the entry itself. A link is not S_ISREG, so it stays Skipped.
    if (::fstatat(folderFd, entry.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            outcome = DeleteOutcome::Absent;
        else
            error = errno;
    } else if (S_ISREG(status.st_mode)) {
        // The name is resolved against the same descriptor that was stat-ed. ENOENT here means the
        // file vanished after the stat, which counts as Absent.
        if (::unlinkat(folderFd, entry.constData(), 0) == 0)
            outcome = DeleteOutcome::Deleted;
        else if (errno == ENOENT)
            outcome = DeleteOutcome::Absent;
        else
            error = errno;
    }
    ::close(folderFd);
    // errno is saved before close() can change it, and the descriptor is closed before the throw.
    if (error != 0)
        throw IoError(QStringLiteral("Could not delete %1: %2")
                          .arg(QDir(canonicalFolder).filePath(name), QString::fromLocal8Bit(std::strerror(error))));
    return outcome;
#endif
}

DeleteOutcome deleteInsideFolder(const QString& path, const QString& folder) {
    const QString cleanFolder = QDir::cleanPath(QDir(folder).absolutePath());
    // For example, with the folder "/s/linked_audio", the path "/s/linked_audio/../x.wav" cleans
    // to "/s/x.wav" and is Skipped. "/s/linked_audio2/a" also fails, because of the trailing "/".
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Lexically inside, after "." and ".." are resolved; the folder itself does not count.
    if (!target.startsWith(cleanFolder + QLatin1Char('/'), kPathCase)) return DeleteOutcome::Skipped;
    const QFileInfo info(target);
    // The real folders, links resolved: the file's parent must be the storage folder itself.
    const QString canonicalFolder = QFileInfo(cleanFolder).canonicalFilePath();
    const QString canonicalParent = QFileInfo(info.path()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing folder or parent
    // counts as Absent.
    if (canonicalFolder.isEmpty() || canonicalParent.isEmpty()) return DeleteOutcome::Absent;
    // A file in a subfolder, or behind a linked folder that resolves elsewhere, is Skipped.
    if (canonicalParent.compare(canonicalFolder, kPathCase) != 0) return DeleteOutcome::Skipped;
    return removeRegularFileIn(canonicalFolder, info.fileName());
}

}  // namespace

// For example, "Take.MP3" gives ".mp3", "a.tar.gz" gives ".gz", ".hidden" has its dot at 0 and
// gives empty, and "x.m4a!" gives empty.
QString storedCopyExtension(const QString& pickedName) {
    const QString component = lastPathComponent(pickedName);
    if (component == QLatin1String("..")) return {};
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return {};
    const QString extension = component.mid(dot + 1);
    if (extension.isEmpty() || extension.size() > kMaxExtensionLength) return {};
    for (const QChar c : extension) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!plain) return {};
    }
    return QLatin1Char('.') + extension.toLower();
}

AppLinkedAudioFileStorage::AppLinkedAudioFileStorage(LinkedAudioStoragePathProvider& paths, UuidGenerator uuids)
    : paths_(paths), uuids_(uuids ? std::move(uuids) : [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }) {}

QCoro::Task<QString> AppLinkedAudioFileStorage::copyToStorage(QString sourcePath, QString pickedName) {
    // Awaited on its own line: gcc 12 loses the value of a co_await nested in a call.
    const QString support = co_await paths_.getApplicationSupportPath();
    const QString folder = storageFolder(support);
    const QString storedName = uuids_() + storedCopyExtension(pickedName);
    // Captures by value, because the copy runs on another thread after this frame has suspended.
    auto copy = [sourcePath, folder, storedName] { return copyIntoFolder(sourcePath, folder, storedName); };
    const QString copied = co_await runOnWorker(std::move(copy));
    logger().fine(QStringLiteral("Copied linked audio to storage: %1").arg(copied));
    co_return copied;
}

QCoro::Task<void> AppLinkedAudioFileStorage::deleteFromStorage(QString path) {
    const QString support = co_await paths_.getApplicationSupportPath();
    const QString folder = storageFolder(support);
    auto remove = [path, folder] { return deleteInsideFolder(path, folder); };
    const DeleteOutcome outcome = co_await runOnWorker(std::move(remove));
    // Absent is not logged.
    if (outcome == DeleteOutcome::Deleted)
        logger().fine(QStringLiteral("Deleted linked audio from storage: %1").arg(path));
    else if (outcome == DeleteOutcome::Skipped)
        logger().fine(QStringLiteral("Skipping delete — file is not in app-owned storage: %1").arg(path));
}

}  // namespace orvanta
