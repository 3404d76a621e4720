#include "features/settings/desktop_update_dialog_model.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/updates/url_launcher.h"

#include <QPointer>

namespace orvanta {

namespace {

const Logger log("DesktopUpdateDialog");

}  // namespace

DesktopUpdateDialogModel::DesktopUpdateDialogModel(UpdateInfo update, UrlLauncher& launcher, QObject* parent)
    : QObject(parent), update_(std::move(update)), launcher_(launcher) {}

void DesktopUpdateDialogModel::download() {
    if (opening_) return;
    spawnGuarded(openDownload());
}

QCoro::Task<void> DesktopUpdateDialogModel::openDownload() {
    // The address comes from the release feed: only a strict https address is ever handed on.
    if (!launcher_.canOpen(update_.downloadUrl)) {
        log.warning(QStringLiteral("Failed to open download URL: not an https address: %1").arg(update_.downloadUrl));
        co_return;
    }
    QPointer<DesktopUpdateDialogModel> self(this);
    opening_ = true;
    emit openingChanged();
    QString failure;
    try {
        // Whatever the opener answers, the user has been handed on; the dialog is done.
        co_await launcher_.open(update_.downloadUrl);
    } catch (const IoError& error) {
        failure = error.text();
    } catch (const NetworkError& error) {
        failure = error.text();
    } catch (const FormatError& error) {
        failure = error.text();
    } catch (...) {
        if (self) {
            opening_ = false;
            emit openingChanged();
        }
        throw;
    }
    if (!self) co_return;
    opening_ = false;
    emit openingChanged();
    if (!failure.isEmpty()) {
        log.warning(QStringLiteral("Failed to open download URL: %1").arg(failure));
        co_return;
    }
    emit closeRequested();
}

}  // namespace orvanta
