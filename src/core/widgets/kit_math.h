#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// Accent levels for QML, in the domain's order (high = 0 ... mute = 3).
namespace OVAccent {
Q_NAMESPACE
QML_ELEMENT
enum Level { High, Normal, Low, Mute };
Q_ENUM_NS(Level)
}  // namespace OVAccent

// The controls' C++ helpers for QML: curves, accent levels and colours, orb placement and the
// expanded accent preview. Pure functions; QML binds to them instead of repeating the arithmetic.
// A level argument is an OVAccent value (0..3) or a stored name ("high") or letter ("H").
class KitMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The exponential ease-out as an easing curve, for animations that run it directly.
    Q_PROPERTY(QEasingCurve easeOutCurve READ easeOutCurve CONSTANT)

public:
    using QObject::QObject;

    static QEasingCurve easeOutCurve();

    Q_INVOKABLE static double pressScale(double c);
    Q_INVOKABLE static int pressTravelMs(double from, double to);

    Q_INVOKABLE static int levelIndex(const QVariant& level);
    Q_INVOKABLE static QColor accentColor(const QVariant& level);
    Q_INVOKABLE static QString accentLetter(const QVariant& level);


    Q_INVOKABLE static QPointF orbTopLeft(int orb, double windowWidth, double windowHeight, double t);
    Q_INVOKABLE static double orbDiameter(int orb);
    Q_INVOKABLE static double orbOpacity(int orb);
    Q_INVOKABLE static int orbPeriodMs(int orb);

    // Rows of the expanded accent preview for a song given as a map (see accent_preview_song.h):
    // each row {label: "Bar 3 (×2)", accents: [levels]}.
    Q_INVOKABLE static QVariantList expandedAccentRows(const QVariant& song);
};

}  // namespace orvanta
