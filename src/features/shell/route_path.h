#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// One segment of a location, percent-encoded so that any id ("/", "?", "%", spaces,
// non-ASCII) survives the trip into a path and back.
QString encodePathSegment(const QString& segment);
// Undoes encodePathSegment; nothing for a broken escape or bytes that are not UTF-8.
std::optional<QString> decodePathSegment(const QString& encoded);

// A location inside the application: "/songs/<id>/live" as its decoded segments.
class RoutePath {
public:
    // Nothing unless the text starts with "/" and every segment is non-empty and decodes.
    static std::optional<RoutePath> parse(const QString& text);
    static RoutePath fromSegments(QStringList segments);

    const QStringList& segments() const { return segments_; }
    // The canonical text form: every segment encoded, joined by "/".
    QString toString() const;
    // The path one level up; nothing at a branch root.
    std::optional<RoutePath> parent() const;

    static QString song(const QString& id);
    static QString songLive(const QString& id);
    static QString setlist(const QString& id);
    static QString setlistLive(const QString& id);
    static QString metronomeLive();

    friend bool operator==(const RoutePath&, const RoutePath&) = default;

private:
    explicit RoutePath(QStringList segments) : segments_(std::move(segments)) {}
    QStringList segments_;
};

}  // namespace orvanta
