#pragma once

#include "core/widgets/text_style.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta {

// The application's one look, dark with a violet accent, for QML: the palette, the type scale and the
// component measures. Values come from theme_palette.h; nothing here is computed per screen.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)  // page backgrounds, app bar, navigation bar and rail
    Q_PROPERTY(QColor splashBackground READ splashBackground CONSTANT)  // splash and audio failure screen
    Q_PROPERTY(QColor surface READ surface CONSTANT)  // cards, input fields, bottom sheets, desktop rail and panes
    Q_PROPERTY(QColor raisedSurface READ raisedSurface CONSTANT)  // dialogs, menus, chips, tooltips, inactive tracks and segments
    Q_PROPERTY(QColor border READ border CONSTANT)  // dividers, card and input borders
    Q_PROPERTY(QColor accent READ accent CONSTANT)  // primary colour: filled buttons, focus, active slider, selection
    Q_PROPERTY(QColor accentGlow READ accentGlow CONSTANT)  // the accent at about 25 %: selection indicators, overlays
    Q_PROPERTY(QColor lightAccent READ lightAccent CONSTANT)  // secondary colour; the keyboard focus ring
    Q_PROPERTY(QColor error READ error CONSTANT)  // errors and destructive actions
    Q_PROPERTY(QColor success READ success CONSTANT)  // success marks
    Q_PROPERTY(QColor text READ text CONSTANT)  // primary text and icons on accent
    Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)  // secondary text, icons, input labels
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)  // captions, unselected navigation, outlines, disabled labels
    Q_PROPERTY(QColor schemeBackground READ schemeBackground CONSTANT)  // the colour scheme's background
    Q_PROPERTY(QColor accentHigh READ accentHigh CONSTANT)  // beat accent: high
    Q_PROPERTY(QColor accentNormal READ accentNormal CONSTANT)  // beat accent: normal
    Q_PROPERTY(QColor accentLow READ accentLow CONSTANT)  // beat accent: low
    Q_PROPERTY(QColor accentMute READ accentMute CONSTANT)  // beat accent: mute
    Q_PROPERTY(QColor unlitBeat READ unlitBeat CONSTANT)  // a beat dot that is not lit

    Q_PROPERTY(QString fontSans READ fontSans CONSTANT)
    Q_PROPERTY(QString fontMono READ fontMono CONSTANT)
    Q_PROPERTY(QString fontIcons READ fontIcons CONSTANT)

    Q_PROPERTY(orvanta::TextStyle displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(orvanta::TextStyle displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(orvanta::TextStyle headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(orvanta::TextStyle headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(orvanta::TextStyle titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(orvanta::TextStyle headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(orvanta::TextStyle titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(orvanta::TextStyle titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(orvanta::TextStyle bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(orvanta::TextStyle labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(orvanta::TextStyle bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(orvanta::TextStyle bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(orvanta::TextStyle labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(orvanta::TextStyle labelSmall READ labelSmall CONSTANT)

    Q_PROPERTY(int stateDuration READ stateDuration CONSTANT)  // ms of every hover, press and state change
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)  // filled button and floating action button
    Q_PROPERTY(int buttonMinHeight READ buttonMinHeight CONSTANT)
    Q_PROPERTY(int buttonPaddingH READ buttonPaddingH CONSTANT)
    Q_PROPERTY(int buttonPaddingV READ buttonPaddingV CONSTANT)
    Q_PROPERTY(int outlinedButtonRadius READ outlinedButtonRadius CONSTANT)
    Q_PROPERTY(int inputRadius READ inputRadius CONSTANT)
    Q_PROPERTY(int inputPaddingH READ inputPaddingH CONSTANT)
    Q_PROPERTY(int inputPaddingV READ inputPaddingV CONSTANT)
    Q_PROPERTY(int sliderTrackHeight READ sliderTrackHeight CONSTANT)
    Q_PROPERTY(int sliderThumbRadius READ sliderThumbRadius CONSTANT)
    Q_PROPERTY(int chipRadius READ chipRadius CONSTANT)
    Q_PROPERTY(int segmentRadius READ segmentRadius CONSTANT)
    Q_PROPERTY(int navBarHeight READ navBarHeight CONSTANT)
    Q_PROPERTY(int dialogRadius READ dialogRadius CONSTANT)
    Q_PROPERTY(int sheetRadius READ sheetRadius CONSTANT)  // top corners of a bottom sheet
    Q_PROPERTY(int dragHandleWidth READ dragHandleWidth CONSTANT)
    Q_PROPERTY(int dragHandleHeight READ dragHandleHeight CONSTANT)
    Q_PROPERTY(int popupMenuRadius READ popupMenuRadius CONSTANT)
    Q_PROPERTY(int tooltipRadius READ tooltipRadius CONSTANT)
    Q_PROPERTY(int listTilePadding READ listTilePadding CONSTANT)  // horizontal
    Q_PROPERTY(int dividerThickness READ dividerThickness CONSTANT)

public:
    explicit Theme(QObject* parent = nullptr);
    static Theme* create(QQmlEngine*, QJSEngine*);

    QColor pageBackground() const;
    QColor splashBackground() const;
    QColor surface() const;
    QColor raisedSurface() const;
    QColor border() const;
    QColor accent() const;
    QColor accentGlow() const;
    QColor lightAccent() const;
    QColor error() const;
    QColor success() const;
    QColor text() const;
    QColor secondaryText() const;
    QColor mutedText() const;
    QColor schemeBackground() const;
    QColor accentHigh() const;
    QColor accentNormal() const;
    QColor accentLow() const;
    QColor accentMute() const;
    QColor unlitBeat() const;

    static QString fontSans() { return QStringLiteral("Outfit"); }
    static QString fontMono() { return QStringLiteral("JetBrains Mono"); }
    static QString fontIcons() { return QStringLiteral("Material Icons"); }

    static TextStyle displayLarge();
    static TextStyle displayMedium();
    static TextStyle headlineLarge();
    static TextStyle headlineMedium();
    static TextStyle titleLarge();
    static TextStyle headlineSmall();
    static TextStyle titleMedium();
    static TextStyle titleSmall();
    static TextStyle bodySmall();
    static TextStyle labelMedium();
    static TextStyle bodyLarge();
    static TextStyle bodyMedium();
    static TextStyle labelLarge();
    static TextStyle labelSmall();

    static int stateDuration() { return 150; }
    static int iconSize() { return 24; }
    static int cardRadius() { return 16; }
    static int buttonRadius() { return 32; }
    static int buttonMinHeight() { return 56; }
    static int buttonPaddingH() { return 24; }
    static int buttonPaddingV() { return 16; }
    static int outlinedButtonRadius() { return 24; }
    static int inputRadius() { return 8; }
    static int inputPaddingH() { return 16; }
    static int inputPaddingV() { return 12; }
    static int sliderTrackHeight() { return 4; }
    static int sliderThumbRadius() { return 10; }
    static int chipRadius() { return 8; }
    static int segmentRadius() { return 8; }
    static int navBarHeight() { return 64; }
    static int dialogRadius() { return 24; }
    static int sheetRadius() { return 24; }
    static int dragHandleWidth() { return 40; }
    static int dragHandleHeight() { return 4; }
    static int popupMenuRadius() { return 16; }
    static int tooltipRadius() { return 8; }
    static int listTilePadding() { return 16; }
    static int dividerThickness() { return 1; }
};

}  // namespace orvanta
