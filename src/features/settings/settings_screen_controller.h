#pragma once

#include "features/settings/settings_screen_state.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace orvanta {

class FileDialogService;
class JsonBackupExporter;
class JsonBackupRestorer;

// The settings screen's backup operations: export the whole library to a file the user picks,
// and restore a picked file after the user confirmed that all data will be replaced.
class SettingsScreenController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(SettingsScreenState state READ state NOTIFY stateChanged)

public:
    static constexpr qint64 maxBackupBytes = 64ll * 1024 * 1024;

    // onRestored runs after every successful restore (the open editors' items may be gone).
    SettingsScreenController(JsonBackupExporter& exporter, JsonBackupRestorer& restorer,
                             FileDialogService& dialogs, std::function<void()> onRestored,
                             QObject* parent = nullptr);

    const SettingsScreenState& state() const { return state_; }

    QCoro::Task<void> exportBackup();
    // confirm asks the user; only true goes on. The file is read before the question.
    QCoro::Task<void> importBackup(std::function<QCoro::Task<bool>()> confirm);

    // For the screen: start an operation without awaiting it. The import asks its question
    // through importConfirmationRequested, answered by answerImportConfirmation.
    Q_INVOKABLE void startExport();
    Q_INVOKABLE void startImport();
    Q_INVOKABLE void answerImportConfirmation(bool replace);

signals:
    void stateChanged();
    void importConfirmationRequested();
    void importConfirmationAnswered(bool replace);

private:
    void publish(const SettingsScreenState::Changes& changes);  // the only writer of state_
    QCoro::Task<bool> saveBackupFile(QByteArray bytes);
    QCoro::Task<std::optional<QByteArray>> pickBackupFile();
    QCoro::Task<bool> askOnScreen();

    JsonBackupExporter& exporter_;
    JsonBackupRestorer& restorer_;
    FileDialogService& dialogs_;
    std::function<void()> onRestored_;
    SettingsScreenState state_;
};

}  // namespace orvanta
