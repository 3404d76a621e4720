#pragma once

#include "core/updates/update_info.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace orvanta {

class UrlLauncher;

// The update dialog's content: the found release, and its Download action. The dialog closes on
// closeRequested; an address that cannot be opened leaves it open for another try.
class DesktopUpdateDialogModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)  // "v2.0.0"
    Q_PROPERTY(QString releaseNotes READ releaseNotes CONSTANT)
    Q_PROPERTY(QString downloadUrl READ downloadUrl CONSTANT)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)

public:
    DesktopUpdateDialogModel(UpdateInfo update, UrlLauncher& launcher, QObject* parent = nullptr);

    const UpdateInfo& update() const { return update_; }
    QString versionLabel() const { return orvanta::versionLabel(update_.version); }
    const QString& releaseNotes() const { return update_.releaseNotes; }
    const QString& downloadUrl() const { return update_.downloadUrl; }
    bool opening() const { return opening_; }

    Q_INVOKABLE void download();
    // Refused addresses and failed openings are logged and leave the dialog open; any other error
    // is passed on.
    QCoro::Task<void> openDownload();

    // The dialog reports that it has closed, however that happened.
    Q_INVOKABLE void reportClosed() { emit closed(); }

signals:
    void openingChanged();
    void closeRequested();
    void closed();

private:
    UpdateInfo update_;
    UrlLauncher& launcher_;
    bool opening_ = false;
};

}  // namespace orvanta
