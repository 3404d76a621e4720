/*
 * Builds update checks that fetch the build's release manifest, each check owning a new HTTP
 * client and checker. A build without a manifest address gets an empty factory.
 */
#include "app/update_check_factory.h"

#include "core/updates/qt_http_client.h"
#include "core/updates/update_checker.h"

#include <QUrl>

namespace orvanta {

namespace {

class ManifestUpdateCheck final : public UpdateCheck {
public:
    ManifestUpdateCheck(const QString& runningVersion, const QUrl& manifestUrl)
        : checker_(http_, runningVersion, manifestUrl) {}

    QCoro::Task<std::optional<UpdateInfo>> checkForUpdate() override { return checker_.checkForUpdate(); }

private:
    // Declared before checker_ so that it is constructed before the checker that is given it.
    QtHttpClient http_;
    UpdateChecker checker_;
};

}  // namespace

UpdateCheckFactory manifestUpdateCheckFactory(const AppInfo& info) {
    if (info.updateManifestUrl.isEmpty()) return {};
    const QUrl manifestUrl(info.updateManifestUrl);
    return [manifestUrl](const QString& runningVersion) -> std::unique_ptr<UpdateCheck> {
        return std::make_unique<ManifestUpdateCheck>(runningVersion, manifestUrl);
    };
}

}  // namespace orvanta
