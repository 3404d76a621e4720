/*
 * Gives QML access to a FakeFileDialogService that is shared with the registry. Tests queue the
 * answers for upcoming open and save dialogs, either a chosen file or a cancel passed as nullopt,
 * and read back how many dialogs of each kind were asked and the title of the last save dialog.
 */
#pragma once

#include "core/files/fake_file_dialog_service.h"

#include <QObject>

#include <memory>

namespace orvanta::testing {

// QML's handle on the registry's FakeFileDialogService (Fakes.fileDialogs): queue the answers of
// the next dialogs and read what was asked.
class FileDialogScript final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int openCount READ openCount)
    Q_PROPERTY(int saveCount READ saveCount)

public:
    explicit FileDialogScript(std::shared_ptr<FakeFileDialogService> dialogs) : dialogs_(std::move(dialogs)) {}

    Q_INVOKABLE void queueOpen(const QString& path, const QString& name) { dialogs_->queueOpenReply(ChosenFile{path, name}); }
    Q_INVOKABLE void queueOpenCancel() { dialogs_->queueOpenReply(std::nullopt); }
    Q_INVOKABLE void queueSave(const QString& path) { dialogs_->queueSaveReply(path); }
    Q_INVOKABLE void queueSaveCancel() { dialogs_->queueSaveReply(std::nullopt); }
    int openCount() const { return static_cast<int>(dialogs_->openRequests().size()); }
    int saveCount() const { return static_cast<int>(dialogs_->saveRequests().size()); }
    Q_INVOKABLE QString lastSaveTitle() const {
        // Returns an empty string when no save dialog has been asked yet.
        return dialogs_->saveRequests().empty() ? QString() : dialogs_->saveRequests().back().title;
    }

private:
    std::shared_ptr<FakeFileDialogService> dialogs_;
};

}  // namespace orvanta::testing
