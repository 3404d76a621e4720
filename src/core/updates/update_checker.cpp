/*
 * Checks a release manifest for a newer version. checkForUpdate fetches the manifest through the
 * HttpClient, parses it as JSON and hands the object to parseResponse. parseResponse requires a
 * version, release notes and a platforms object, compares versions through parseSemver and reads
 * the windows download URL. Network and JSON failures, incomplete manifests, equal or older
 * versions and a missing URL give no result, and all except an empty body are logged. Fields of
 * the wrong type, and a top-level value that is not an object, raise ArgumentError.
 */
#include "core/updates/update_checker.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QStringList>

#include <limits>

namespace orvanta {

namespace {

const Logger log("UpdateChecker");

QString jsonTypeName(const nlohmann::json& value) { return QString::fromUtf8(value.type_name()); }

// The value under key when present and not null; wrong types raise ArgumentError naming the key.
std::optional<QString> optionalText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ArgumentError(QString::fromUtf8(key), "must be text", jsonTypeName(*it));
    return QString::fromStdString(it->get<std::string>());
}

// Returns the object under key; an absent or null key gives none, and any other non-object raises
// ArgumentError.
std::optional<nlohmann::json> optionalObject(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_object()) throw ArgumentError(QString::fromUtf8(key), "must be an object", jsonTypeName(*it));
    return *it;
}

// A whole number of ASCII digits, white space around it ignored; none when too large.
std::optional<long long> parsePart(const QString& text) {
    const QString part = text.trimmed();
    if (part.isEmpty()) return std::nullopt;
    long long value = 0;
    for (const QChar c : part) {
        // Signs, letters and non-ASCII digits all make the part unreadable.
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Rejects the digit before multiplying whenever value * 10 + digit would exceed the long
        // long maximum, so a 20-digit part gives none instead of wrapping.
        if (value > (std::numeric_limits<long long>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

UpdateChecker::UpdateChecker(HttpClient& http, QString currentVersion, QUrl manifestUrl)
    : http_(http), currentVersion_(std::move(currentVersion)), manifestUrl_(std::move(manifestUrl)) {}

std::optional<UpdateChecker::Semver> UpdateChecker::parseSemver(const QString& version) {
    QString text = version.startsWith(u'v') ? version.mid(1) : version;
    for (int i = 0; i < text.size(); ++i) {
        // Cuts at the first - or +, so "1.2.3-beta.4" reads as 1.2.3 and "2.0.0+7" reads as 2.0.0.
        if (text[i] == u'-' || text[i] == u'+') {
            text.truncate(i);
            break;
        }
    }
    const QStringList parts = text.split(u'.');
    if (parts.size() < 3) return std::nullopt;
    Semver result{};
    for (int i = 0; i < 3; ++i) {
        const auto part = parsePart(parts[i]);
        if (!part) return std::nullopt;
        result[static_cast<std::size_t>(i)] = *part;
    }
    return result;
}

bool UpdateChecker::isNewerVersion(const QString& remote, const QString& current) {
    const auto r = parseSemver(remote);
    const auto c = parseSemver(current);
    // std::array compares element by element, so 1.10.0 is newer than 1.9.9 because 10 > 9 at the
    // second element. If either text fails to parse, the answer is false.
    return r && c && *r > *c;
}

std::optional<QString> UpdateChecker::platformDownloadUrl(const nlohmann::json& platforms) {
    const auto windows = optionalObject(platforms, "windows");
    if (!windows) return std::nullopt;
    // Only the windows entry is read; a platforms object without it gives none.
    return optionalText(*windows, "download_url");
}

std::optional<UpdateInfo> UpdateChecker::parseResponse(const nlohmann::json& manifest) const {
    const auto version = optionalText(manifest, "version");
    const auto notes = optionalText(manifest, "release_notes");
    const auto platforms = optionalObject(manifest, "platforms");
    // A missing or null field skips the update quietly, whereas a present field of the wrong type
    // has already thrown from the helpers.
    if (!version || !notes || !platforms) {
        log.fine(QStringLiteral("Incomplete update manifest — skipping."));
        return std::nullopt;
    }
    // The version is compared before the download URL is looked up, so an up-to-date manifest is
    // never searched for a URL.
    if (!isNewerVersion(*version, currentVersion_)) {
        log.fine(QStringLiteral("Current %1 is up to date (remote: %2).").arg(currentVersion_, *version));
        return std::nullopt;
    }
    const auto url = platformDownloadUrl(*platforms);
    if (!url) {
        log.fine(QStringLiteral("No download URL for current platform."));
        return std::nullopt;
    }
    log.info(QStringLiteral("Update available: %1 (current: %2).").arg(*version, currentVersion_));
    return UpdateInfo{*version, *notes, *url};
}

QCoro::Task<std::optional<UpdateInfo>> UpdateChecker::checkForUpdate() {
    QByteArray body;
    try {
        body = co_await http_.get(manifestUrl_);
    } catch (const std::exception& error) {
        log.fine(QStringLiteral("Update check failed: ") + errorText(error));
        co_return std::nullopt;
    }
    // An empty body gives none without a log line.
    if (body.isEmpty()) co_return std::nullopt;
    nlohmann::json manifest;
    try {
        manifest = nlohmann::json::parse(body.constData(), body.constData() + body.size());
    } catch (const std::exception& error) {
        log.fine(QStringLiteral("Update check error: ") + errorText(error));
        co_return std::nullopt;
    }
    // Unlike the failures above, valid JSON that is not an object raises instead of giving none.
    if (!manifest.is_object()) throw ArgumentError("manifest", "must be an object", jsonTypeName(manifest));
    co_return parseResponse(manifest);
}

}  // namespace orvanta
