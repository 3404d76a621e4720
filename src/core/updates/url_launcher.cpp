/*
 * Decides whether an address may be opened in the desktop browser, and opens it. A character scan
 * rejects white space and control characters, then a strict parse requires an absolute https URL
 * with a host. open calls the desktop opener only after that check passes.
 */
#include "core/updates/url_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvanta {

bool isOpenableHttpsAddress(const QString& address) {
    // White space anywhere is refused outright; tolerant parsing would quietly encode it.
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    }
    // In strict mode, invalid characters make the URL invalid instead of being encoded.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && url.scheme() == QStringLiteral("https") &&
           !url.host().isEmpty();
}

bool DesktopUrlLauncher::canOpen(const QString& address) const { return isOpenableHttpsAddress(address); }

QCoro::Task<bool> DesktopUrlLauncher::open(QString address) {
    if (!canOpen(address)) co_return false;
    // The address is parsed strictly again, so the opened URL is read the same way the check read
    // it.
    co_return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

}  // namespace orvanta
