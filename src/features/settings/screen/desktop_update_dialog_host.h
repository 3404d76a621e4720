#pragma once

#include "app/registry/provider.h"
#include "app/update_check.h"

class QQuickItem;

namespace orvanta {

class Registry;

// Shows the start-up check's update dialog over the application window of the registry's QML
// engine, and completes once the dialog has closed. Without a window it shows nothing.
class DesktopUpdateDialogHost final : public UpdateDialogHost {
public:
    explicit DesktopUpdateDialogHost(Registry& registry) : registry_(registry) {}

    QCoro::Task<void> showUpdateDialog(UpdateInfo update) override;

private:
    QQuickItem* applicationItem() const;

    Registry& registry_;
};

extern const Provider<DesktopUpdateDialogHost> desktopUpdateDialogHostProvider;

}  // namespace orvanta
