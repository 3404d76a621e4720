#pragma once

#include <QObject>
#include <QQuickImageProvider>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// Serves the splash's glow images ("image://orvanta-shell/..."), drawn on the CPU so that both
// renderers show them: the logo blurred and tinted at a given sigma, and the corner glow.
class ShellImageProvider : public QQuickImageProvider {
public:
    static QString providerId() { return QStringLiteral("orvanta-shell"); }
    ShellImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// The addresses of the splash's images for QML; the first address asked installs the provider
// on the engine of the asking singleton.
class ShellImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl logo READ logo CONSTANT)
    Q_PROPERTY(QUrl cornerGlow READ cornerGlow CONSTANT)

public:
    QUrl logo() const { return QUrl(QStringLiteral("qrc:/assets/images/splash_logo.png")); }
    QUrl cornerGlow() const;
    Q_INVOKABLE QUrl logoGlow(int sigma) const;

private:
    QUrl imageUrl(const QString& id) const;
};

}  // namespace orvanta
