#pragma once

#include "core/updates/http_client.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace orvanta {

class UrlLauncher;

// What the About section needs to know of the build.
struct AboutBuildInfo {
    QString version;      // "1.2.3"
    QString buildNumber;  // "45"
    QString homePageUrl;  // empty: no link
    QUrl manifestUrl;     // empty: no update check
};

// The settings screen's About section: version text, home page, and the manual update check.
// Made when the section is created, gone with it; work finishing after that changes nothing.
class AboutSectionModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)  // empty while loading
    Q_PROPERTY(QString homePageUrl READ homePageUrl CONSTANT)
    Q_PROPERTY(bool offersUpdateCheck READ offersUpdateCheck CONSTANT)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(QString downloadUrl READ downloadUrl NOTIFY changed)

public:
    using HttpClientFactory = std::function<std::unique_ptr<HttpClient>()>;

    // desktop: whether the variant offers the update check at all.
    AboutSectionModel(AboutBuildInfo build, bool desktop, UrlLauncher& launcher, HttpClientFactory http,
                      QObject* parent = nullptr);

    const QString& versionText() const { return versionText_; }
    const QString& homePageUrl() const { return build_.homePageUrl; }
    bool offersUpdateCheck() const { return offersUpdateCheck_; }
    bool checking() const { return checking_; }
    const QString& resultText() const { return resultText_; }
    const QString& downloadUrl() const { return downloadUrl_; }

    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void openHomePage();
    Q_INVOKABLE void openDownload();

    // Errors that are not outside-world failures (a manifest of the wrong types) are rethrown.
    QCoro::Task<void> runUpdateCheck();

signals:
    void changed();

private:
    void openIfAllowed(const QString& address);

    AboutBuildInfo build_;
    bool offersUpdateCheck_;
    UrlLauncher& launcher_;
    HttpClientFactory http_;
    QString versionText_;
    bool checking_ = false;
    QString resultText_;
    QString downloadUrl_;
};

}  // namespace orvanta
