/*
 * Gives QML tests a singleton that works directly on the engine's registry. It overwrites the app
 * info, hands the update dialog host to the root controller, exposes the recording URL launcher,
 * and runs one local HTTP server that stands in for the release manifest feed. The first
 * serveManifest call creates that server, which then lives as long as the singleton. Until that
 * call, holdManifest and releaseManifest do nothing and manifestRequests reports 0.
 */
#include "settings_fakes.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/root_controller.h"
#include "app/state/app_info.h"
#include "app/state/url_launcher_entry.h"
#include "features/settings/screen/desktop_update_dialog_host.h"
#include "support/app/recording_url_launcher.h"
#include "support/local_http_server.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QQmlEngine>

namespace orvanta::testing {

SettingsFakes::SettingsFakes(Registry& registry, QObject* parent) : QObject(parent), registry_(registry) {}

SettingsFakes::~SettingsFakes() = default;

// Factory that QML calls once per engine; an engine without a registry gets a script error and no
// singleton.
SettingsFakes* SettingsFakes::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    Registry* registry = App::registryFor(qmlEngine);
    if (!registry) {
        jsEngine->throwError(QStringLiteral("SettingsFakes: this QML engine has no registry."));
        return nullptr;
    }
    return new SettingsFakes(*registry);
}

QObject* SettingsFakes::urls() const {
    // The cast yields null when the registry's launcher is not the recording one. C++ ownership
    // stops the JS garbage collector from deleting an object that the registry still holds.
    auto* launcher = dynamic_cast<RecordingUrlLauncher*>(&registry_.read(urlLauncherProvider));
    if (launcher) QJSEngine::setObjectOwnership(launcher, QJSEngine::CppOwnership);
    return launcher;
}

QString SettingsFakes::screenshotDir() const {
    const QString dir = qEnvironmentVariable("ORVANTA_SCREENSHOT_DIR");
    // When the variable is unset, the result is an empty string and no directory is made.
    if (!dir.isEmpty()) QDir().mkpath(dir);
    return dir;
}

int SettingsFakes::manifestRequests() const { return server_ ? server_->requests : 0; }

void SettingsFakes::setAppInfo(const QString& version, int buildNumber, const QString& homePageUrl,
                               const QString& manifestUrl) {
    registry_.read(appInfoProvider) = AppInfo{version, buildNumber, homePageUrl, manifestUrl};
}

QString SettingsFakes::serveManifest(int status, const QString& body) {
    const QByteArray reply = httpReply(status, body.toUtf8());
    auto respond = [reply](const QByteArray&) { return reply; };
    // Later calls keep the same server and address and only swap its reply, so addresses handed
    // out earlier stay valid and the request count keeps running.
    if (!server_) {
        server_ = std::make_unique<LocalHttpServer>(respond);
    } else {
        server_->setResponder(respond);
    }
    return server_->url().toString();
}

void SettingsFakes::holdManifest(bool held) {
    if (server_) server_->hold(held);
}

void SettingsFakes::releaseManifest() {
    if (server_) server_->release();
}

QString SettingsFakes::refusedManifestUrl() const { return refusedUrl().toString(); }

void SettingsFakes::attachUpdateDialogHost() {
    registry_.read(rootControllerProvider).setUpdateDialogHost(&registry_.read(desktopUpdateDialogHostProvider));
}

QString SettingsFakes::writeFile(const QString& path, const QString& content, bool hex) {
    QFile file(path);
    // A file that cannot be opened is skipped without notice; the path comes back either way.
    if (file.open(QIODevice::WriteOnly)) file.write(hex ? QByteArray::fromHex(content.toLatin1()) : content.toUtf8());
    return path;
}

}  // namespace orvanta::testing
