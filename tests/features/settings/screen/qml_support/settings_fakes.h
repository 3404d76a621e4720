#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace orvanta {
class Registry;
}

namespace orvanta::testing {

class LocalHttpServer;

// What the settings screen's QML tests script beyond the harness's Fakes ("import
// Orvanta.SettingsTesting"): the build's addresses, a release manifest served on 127.0.0.1, the
// recording URL launcher, and files to import.
//
//   SettingsFakes.setAppInfo("1.2.3", 45, "https://example.invalid/home", SettingsFakes.serveManifest(200, json))
class SettingsFakes final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* urls READ urls CONSTANT)
    Q_PROPERTY(QString screenshotDir READ screenshotDir CONSTANT)
    Q_PROPERTY(int manifestRequests READ manifestRequests)

public:
    SettingsFakes(Registry& registry, QObject* parent = nullptr);
    ~SettingsFakes() override;
    static SettingsFakes* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QObject* urls() const;
    QString screenshotDir() const;
    int manifestRequests() const;

    // Before the About section is made: what the application says about itself.
    Q_INVOKABLE void setAppInfo(const QString& version, int buildNumber, const QString& homePageUrl,
                                const QString& manifestUrl);
    // The address of a local server answering every request with this reply.
    Q_INVOKABLE QString serveManifest(int status, const QString& body);
    // While held, the server's answers wait until releaseManifest().
    Q_INVOKABLE void holdManifest(bool held);
    Q_INVOKABLE void releaseManifest();
    Q_INVOKABLE QString refusedManifestUrl() const;
    // Hands the application's update dialog host to the root controller, as the start-up does.
    Q_INVOKABLE void attachUpdateDialogHost();

    // Writes the file at path (text as UTF-8, or bytes in hex with hex = true); gives the path back.
    Q_INVOKABLE QString writeFile(const QString& path, const QString& content, bool hex = false);

private:
    Registry& registry_;
    std::unique_ptr<LocalHttpServer> server_;
};

}  // namespace orvanta::testing
