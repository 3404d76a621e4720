/*
 * Drives the About section. The constructor posts the version text to a later event-loop turn.
 * checkForUpdates runs one guarded update check at a time. The open methods hand an address to the
 * launcher only when it is non-empty and the launcher accepts it. Each deferred step holds a
 * QPointer, so results that arrive after the model is destroyed are dropped.
 */
#include "features/settings/about_section_model.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/updates/update_checker.h"
#include "core/updates/url_launcher.h"

#include <QPointer>

namespace orvanta {

namespace {

QCoro::Task<void> openAddress(UrlLauncher& launcher, QString address) {
    co_await launcher.open(std::move(address));
}

}  // namespace

// The update check is offered only on desktop and only with a manifest address.
AboutSectionModel::AboutSectionModel(AboutBuildInfo build, bool desktop, UrlLauncher& launcher,
                                     HttpClientFactory http, QObject* parent)
    : QObject(parent), build_(std::move(build)), offersUpdateCheck_(desktop && !build_.manifestUrl.isEmpty()),
      launcher_(launcher), http_(std::move(http)) {
    // The version arrives on a later turn, as a platform answer would; "Loading..." shows till then.
    QPointer<AboutSectionModel> self(this);
    postTo(this, [self] {
        if (!self) return;
        self->versionText_ = QStringLiteral("%1 (%2)").arg(self->build_.version, self->build_.buildNumber);
        emit self->changed();
    });
}

void AboutSectionModel::checkForUpdates() {
    // Prevents overlapping checks; checking_ is set inside runUpdateCheck before its first
    // suspension.
    if (checking_ || !offersUpdateCheck_) return;
    spawnGuarded(runUpdateCheck());
}

QCoro::Task<void> AboutSectionModel::runUpdateCheck() {
    QPointer<AboutSectionModel> self(this);
    checking_ = true;
    // The old result and download link are cleared, so a stale Download link cannot show during a
    // new check.
    resultText_.clear();
    downloadUrl_.clear();
    emit changed();
    // Any exception other than the three outside-world errors is held here and rethrown after
    // checking_ is reset, so the flag does not stay set.
    std::exception_ptr passOn;
    try {
        const auto client = http_();
        UpdateChecker checker(*client, build_.version, build_.manifestUrl);
        const auto update = co_await checker.checkForUpdate();
        if (self) {
            resultText_ = update ? QStringLiteral("Update available: ") + versionLabel(update->version)
                                 : QStringLiteral("Orvanta is up to date.");
            downloadUrl_ = update ? update->downloadUrl : QString();
        }
    } catch (const FormatError&) {
        if (self) resultText_ = QStringLiteral("Could not check for updates.");
    } catch (const IoError&) {
        if (self) resultText_ = QStringLiteral("Could not check for updates.");
    } catch (const NetworkError&) {
        if (self) resultText_ = QStringLiteral("Could not check for updates.");
    } catch (...) {
        passOn = std::current_exception();
    }
    if (self) {
        checking_ = false;
        emit self->changed();
    }
    if (passOn) std::rethrow_exception(passOn);
}

void AboutSectionModel::openIfAllowed(const QString& address) {
    if (address.isEmpty() || !launcher_.canOpen(address)) return;
    spawnGuarded(openAddress(launcher_, address));
}

void AboutSectionModel::openHomePage() { openIfAllowed(build_.homePageUrl); }

void AboutSectionModel::openDownload() { openIfAllowed(downloadUrl_); }

}  // namespace orvanta
