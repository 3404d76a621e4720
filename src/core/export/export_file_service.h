#pragma once

#include "core/files/file_dialog_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace orvanta {

// Hands one finished export file to the user.
class ExportFileService {
public:
    virtual ~ExportFileService() = default;
    // Completes when the user has finished with the dialog; cancelling is no failure.
    virtual QCoro::Task<void> saveExportedFile(QString filePath, QString suggestedName) = 0;
};

// Asks for a place with the save dialog ("Save Export", mp3 only, default suffix "mp3") and
// copies the file there. An existing file is replaced atomically: the copy is written to a
// temporary file in the destination folder and renamed over it, so a failed copy never leaves
// a truncated file. The exported file stays where it is; saving it onto itself does nothing.
class DesktopExportFileService final : public ExportFileService {
public:
    explicit DesktopExportFileService(std::shared_ptr<FileDialogService> dialogs);
    QCoro::Task<void> saveExportedFile(QString filePath, QString suggestedName) override;

    // The copy itself, synchronously (runs on a worker). Throws IoError naming the file.
    static void copyReplacing(const QString& source, const QString& destination);
    // Asks with a save dialog of that title and copies the file to the chosen place.
    static QCoro::Task<void> saveThroughDialog(std::shared_ptr<FileDialogService> dialogs, QString title,
                                               QString filePath, QString suggestedName);

private:
    std::shared_ptr<FileDialogService> dialogs_;
};

}  // namespace orvanta
