/*
 * Saves a finished export to a place the user picks: a save dialog limited to mp3 asks for the
 * target, and the file is copied there on the export worker. The copy goes through QSaveFile, so
 * the destination is replaced only once every block has been written and committed. A dismissed
 * dialog, an empty choice or a target that resolves to the source file itself ends without
 * copying.
 */
#include "core/export/export_file_service.h"

#include "core/export/export_worker.h"
#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvanta {

DesktopExportFileService::DesktopExportFileService(std::shared_ptr<FileDialogService> dialogs)
    : dialogs_(std::move(dialogs)) {}

void DesktopExportFileService::copyReplacing(const QString& source, const QString& destination) {
    // Only regular files are copied, and a missing source fails before any destination is opened.
    if (!isRegularFile(source)) throw IoError(QStringLiteral("Exported file not found: %1").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
    QByteArray block;
    // Reads 1 MiB blocks; an empty read ends the loop both at end of file and on a read error,
    // which the check after the loop tells apart.
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            const QString reason = out.errorString();
            // cancelWriting drops the temporary output, so a partial copy never replaces the
            // destination.
            out.cancelWriting();
            throw IoError(QStringLiteral("Cannot write %1: %2").arg(destination, reason));
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        throw IoError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    }
    // commit is the step that replaces the destination; when it fails, the earlier file at that
    // path is kept.
    if (!out.commit()) throw IoError(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
}

QCoro::Task<void> DesktopExportFileService::saveExportedFile(QString filePath, QString suggestedName) {
    auto saving = saveThroughDialog(dialogs_, QStringLiteral("Save Export"), std::move(filePath), std::move(suggestedName));
    co_await std::move(saving);
}

QCoro::Task<void> DesktopExportFileService::saveThroughDialog(std::shared_ptr<FileDialogService> dialogs, QString title,
                                                              QString filePath, QString suggestedName) {
    SaveFileRequest request{title, suggestedName, {QStringLiteral("mp3")}, QStringLiteral("mp3")};
    // Tasks are made in a statement of their own and then awaited (gcc 12 and co_await temporaries).
    auto asking = dialogs->saveFile(std::move(request));
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!chosen || chosen->isEmpty()) co_return;
    // canonicalFilePath is empty for a path that does not exist, so a new target never matches,
    // and the isEmpty test stops two empty results from counting as the same file.
    const QString source = QFileInfo(filePath).canonicalFilePath();
    const QString target = QFileInfo(*chosen).canonicalFilePath();
    if (!source.isEmpty() && source == target) co_return;
    // The path as given is copied, not its canonical form; the blocking copy runs through
    // runOnExportWorker, and its errors reach the caller through the awaited task.
    auto copying = runOnExportWorker([filePath, destination = *chosen] { copyReplacing(filePath, destination); });
    co_await std::move(copying);
}

}  // namespace orvanta
