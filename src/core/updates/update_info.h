#pragma once

#include <QString>

namespace orvanta {

// A newer release found by the update check.
struct UpdateInfo {
    QString version;       // exactly as the release manifest gives it
    QString releaseNotes;  // plain text
    QString downloadUrl;   // where the desktop release is downloaded

    friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// "v" followed by the version, without doubling a leading lower-case "v" ("v1.4.0" stays "v1.4.0").
inline QString versionLabel(const QString& version) {
    return QStringLiteral("v") + (version.startsWith(u'v') ? version.mid(1) : version);
}

}  // namespace orvanta
