#pragma once

#include "app/registry/provider.h"
#include "core/updates/update_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

// One check against the release manifest for the running version.
class UpdateCheck {
public:
    virtual ~UpdateCheck() = default;
    // None when the running version is the newest. Network, I/O and format failures are raised as
    // NetworkError, IoError and FormatError.
    virtual QCoro::Task<std::optional<UpdateInfo>> checkForUpdate() = 0;
};

// Makes the check for a running version; empty while the application has no update check.
using UpdateCheckFactory = std::function<std::unique_ptr<UpdateCheck>(const QString& runningVersion)>;
extern const Provider<UpdateCheckFactory> updateCheckFactoryProvider;

// Where the found update is shown (the desktop update dialog over the application).
class UpdateDialogHost {
public:
    virtual ~UpdateDialogHost() = default;
    // Completes when the dialog has closed.
    virtual QCoro::Task<void> showUpdateDialog(UpdateInfo update) = 0;
};

}  // namespace orvanta
