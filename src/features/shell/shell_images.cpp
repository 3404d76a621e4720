#include "features/shell/shell_images.h"

#include "features/shell/glow_images.h"

#include <QQmlEngine>

namespace orvanta {

namespace {

const QColor accent(0x9B, 0x5D, 0xFF);
constexpr int cornerGlowSide = 256;
// The tint is the accent at 0x40 drawn over the glow's own pixels.
const QColor glowTint(0x9B, 0x5D, 0xFF, 0x40);

}  // namespace

QImage ShellImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    QImage image;
    if (id == QStringLiteral("corner-glow")) {
        image = radialGlow(cornerGlowSide, accent, 0.9, 0.22);
    } else if (id.startsWith(QStringLiteral("logo-glow/"))) {
        // The sigma is the text after the first '/'. Text that is not a number gives 0, so it is
        // rejected by the range check below.
        const int sigma = id.section(QLatin1Char('/'), 1).toInt();
        const QImage logo(QStringLiteral(":/assets/images/splash_logo.png"));
        if (sigma > 0 && sigma <= 64 && !logo.isNull()) image = tintedGlow(logo, sigma, glowTint);
    }
    // An unknown id or a rejected sigma returns a null image and reports its empty size.
    if (size) *size = image.size();
    return image;
}

QUrl ShellImages::imageUrl(const QString& id) const {
    // The provider is added only when the engine has none under this id, so repeated calls keep
    // the first one. Without an engine the address is still returned, but no provider serves it.
    if (QQmlEngine* engine = qmlEngine(this); engine && !engine->imageProvider(ShellImageProvider::providerId()))
        engine->addImageProvider(ShellImageProvider::providerId(), new ShellImageProvider);
    return QUrl(QStringLiteral("image://") + ShellImageProvider::providerId() + QLatin1Char('/') + id);
}

QUrl ShellImages::cornerGlow() const { return imageUrl(QStringLiteral("corner-glow")); }

QUrl ShellImages::logoGlow(int sigma) const { return imageUrl(QStringLiteral("logo-glow/%1").arg(sigma)); }

}  // namespace orvanta
