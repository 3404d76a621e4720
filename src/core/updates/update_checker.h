#pragma once

#include "core/updates/http_client.h"
#include "core/updates/update_info.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace orvanta {

// Asks the release feed ("latest.json") whether a release newer than the running one exists.
class UpdateChecker {
public:
    using Semver = std::array<long long, 3>;

    UpdateChecker(HttpClient& http, QString currentVersion, QUrl manifestUrl);

    // The newer release with a desktop download, or none. A failed request, an empty or non-JSON
    // body and an up-to-date version all give none (logged FINE); a manifest whose fields have the
    // wrong types raises ArgumentError naming the field.
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdate();

    static bool isNewerVersion(const QString& remote, const QString& current);
    // major.minor.patch of a version text: one leading lower-case "v" dropped, "-" and "+"
    // suffixes ignored, parts after the third ignored; none when it does not read.
    static std::optional<Semver> parseSemver(const QString& version);

    std::optional<UpdateInfo> parseResponse(const nlohmann::json& manifest) const;
    static std::optional<QString> platformDownloadUrl(const nlohmann::json& platforms);

private:
    HttpClient& http_;
    QString currentVersion_;
    QUrl manifestUrl_;
};

}  // namespace orvanta
