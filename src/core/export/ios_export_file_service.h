#pragma once

#include "core/export/export_file_service.h"

namespace orvanta {

// The mobile variant's hand-over of an export. This machine has no share sheet, so it stands in
// with a save dialog titled "Share" that copies the file where the user chooses.
class IosExportFileService final : public ExportFileService {
public:
    explicit IosExportFileService(std::shared_ptr<FileDialogService> dialogs) : dialogs_(std::move(dialogs)) {}
    QCoro::Task<void> saveExportedFile(QString filePath, QString suggestedName) override {
        return DesktopExportFileService::saveThroughDialog(dialogs_, QStringLiteral("Share"), std::move(filePath),
                                                           std::move(suggestedName));
    }

private:
    std::shared_ptr<FileDialogService> dialogs_;
};

}  // namespace orvanta
