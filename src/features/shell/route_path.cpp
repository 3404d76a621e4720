/*
 * Converts between location text and lists of decoded segments. Encoding works on UTF-8 bytes: it
 * keeps the unreserved characters A–Z, a–z, 0–9 and "-._~" and writes every other byte as %XX in
 * upper-case hex. Decoding reverses this and rejects bad escapes and bytes that are not valid
 * UTF-8. RoutePath::parse splits the text on '/' and decodes each segment, and toString encodes
 * them again, so parse followed by toString gives the canonical text. The song and setlist helpers
 * build their paths the same way, so any id survives the trip.
 */
#include "features/shell/route_path.h"

#include <QStringDecoder>

namespace orvanta {

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

QString joined(const QStringList& segments) {
    QString text;
    for (const QString& segment : segments) text += QLatin1Char('/') + encodePathSegment(segment);
    return text;
}

}  // namespace

QString encodePathSegment(const QString& segment) {
    // Example: a space (0x20) becomes "%20", and "é" (UTF-8 C3 A9) becomes "%C3%A9".
    static constexpr char digits[] = "0123456789ABCDEF";
    const QByteArray bytes = segment.toUtf8();
    QString encoded;
    encoded.reserve(bytes.size());
    for (char c : bytes) {
        if (isUnreserved(c)) {
            encoded += QLatin1Char(c);
        } else {
            // The byte is made unsigned before shifting, so a byte above 0x7F gives a high nibble
            // of 8–15 rather than a negative index.
            const auto byte = static_cast<unsigned char>(c);
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(digits[byte >> 4]);
            encoded += QLatin1Char(digits[byte & 0xF]);
        }
    }
    return encoded;
}

std::optional<QString> decodePathSegment(const QString& encoded) {
    const QByteArray bytes = encoded.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            decoded += bytes[i];
            continue;
        }
        // A '%' needs two more bytes. For "%41" (size 3) at i = 0 the check passes, while "%4" is
        // rejected.
        if (i + 2 >= bytes.size()) return std::nullopt;
        const int high = hexValue(bytes[i + 1]);
        const int low = hexValue(bytes[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // Example: "%2F" gives 2 * 16 + 15 = 47, which is '/'.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // The decoder is stateless, so the whole buffer is judged in this single call, and hasError
    // reports invalid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(decoded);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

std::optional<RoutePath> RoutePath::parse(const QString& text) {
    if (!text.startsWith(QLatin1Char('/'))) return std::nullopt;
    QStringList segments;
    // For "/" alone, mid(1) is empty and splitting it gives one empty part, so "/" is rejected. A
    // trailing slash and "//" are rejected the same way.
    for (const QString& part : text.mid(1).split(QLatin1Char('/'))) {
        if (part.isEmpty()) return std::nullopt;
        auto segment = decodePathSegment(part);
        if (!segment) return std::nullopt;
        segments.append(*segment);
    }
    return RoutePath(std::move(segments));
}

RoutePath RoutePath::fromSegments(QStringList segments) { return RoutePath(std::move(segments)); }

// Only fromSegments can produce an empty list; parse never does.
QString RoutePath::toString() const { return segments_.isEmpty() ? QStringLiteral("/") : joined(segments_); }

std::optional<RoutePath> RoutePath::parent() const {
    // A single segment such as "/songs" is a branch root, so it has no parent.
    if (segments_.size() <= 1) return std::nullopt;
    return RoutePath(segments_.mid(0, segments_.size() - 1));
}

QString RoutePath::song(const QString& id) { return joined({QStringLiteral("songs"), id}); }
QString RoutePath::songLive(const QString& id) {
    return joined({QStringLiteral("songs"), id, QStringLiteral("live")});
}
QString RoutePath::setlist(const QString& id) { return joined({QStringLiteral("setlists"), id}); }
QString RoutePath::setlistLive(const QString& id) {
    return joined({QStringLiteral("setlists"), id, QStringLiteral("live")});
}
QString RoutePath::metronomeLive() { return QStringLiteral("/metronome/live"); }

}  // namespace orvanta
