/*
 * Exposes the palette constants as QColor values and builds each step of the type scale through
 * one helper from a font family, pixel size, weight, colour and letter spacing. Styles are rebuilt
 * on every call rather than stored.
 */
#include "core/widgets/theme.h"

#include "core/widgets/kit_fonts.h"
#include "core/widgets/theme_palette.h"

namespace orvanta {

namespace {

// weight is a numeric 100–900 weight cast straight to QFont::Weight, whose enumerators use the
// same scale, so 600 becomes DemiBold.
TextStyle style(const QString& family, int pixelSize, int weight, QRgb color, double letterSpacing, int lineHeight = 0) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Zero leaves the font's default spacing. A nonzero value changes the spacing between letters
    // by that many pixels, so -2 tightens the 96 px display digits.
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return TextStyle{font, QColor::fromRgba(color), lineHeight};
}

}  // namespace

Theme::Theme(QObject* parent) : QObject(parent) { loadKitFonts(); }

// Factory for the QML singleton: the returned object has no parent, and the QML engine takes
// ownership of it.
Theme* Theme::create(QQmlEngine*, QJSEngine*) { return new Theme; }

// fromRgba keeps the palette value's alpha, which translucent colours such as accentGlow need.
QColor Theme::pageBackground() const { return QColor::fromRgba(palette::pageBackground); }
QColor Theme::splashBackground() const { return QColor::fromRgba(palette::splashBackground); }
QColor Theme::surface() const { return QColor::fromRgba(palette::surface); }
QColor Theme::raisedSurface() const { return QColor::fromRgba(palette::raisedSurface); }
QColor Theme::border() const { return QColor::fromRgba(palette::border); }
QColor Theme::accent() const { return QColor::fromRgba(palette::accent); }
QColor Theme::accentGlow() const { return QColor::fromRgba(palette::accentGlow); }
QColor Theme::lightAccent() const { return QColor::fromRgba(palette::lightAccent); }
QColor Theme::error() const { return QColor::fromRgba(palette::error); }
QColor Theme::success() const { return QColor::fromRgba(palette::success); }
QColor Theme::text() const { return QColor::fromRgba(palette::text); }
QColor Theme::secondaryText() const { return QColor::fromRgba(palette::secondaryText); }
QColor Theme::mutedText() const { return QColor::fromRgba(palette::mutedText); }
QColor Theme::schemeBackground() const { return QColor::fromRgba(palette::schemeBackground); }
QColor Theme::accentHigh() const { return QColor::fromRgba(palette::accentHigh); }
QColor Theme::accentNormal() const { return QColor::fromRgba(palette::accentNormal); }
QColor Theme::accentLow() const { return QColor::fromRgba(palette::accentLow); }
QColor Theme::accentMute() const { return QColor::fromRgba(palette::accentMute); }
QColor Theme::unlitBeat() const { return QColor::fromRgba(palette::unlitBeat); }

// The display styles fix the line height to the pixel size, so a 96 px line is exactly 96 px tall.
TextStyle Theme::displayLarge() { return style(fontMono(), 96, 700, palette::text, -2, 96); }
TextStyle Theme::displayMedium() { return style(fontMono(), 64, 700, palette::text, -1.5, 64); }
TextStyle Theme::headlineLarge() { return style(fontSans(), 28, 700, palette::text, 0); }
TextStyle Theme::headlineMedium() { return style(fontSans(), 20, 600, palette::text, 0); }
TextStyle Theme::titleLarge() { return style(fontSans(), 20, 600, palette::text, 0); }
TextStyle Theme::headlineSmall() { return style(fontSans(), 16, 600, palette::text, 0); }
TextStyle Theme::titleMedium() { return style(fontSans(), 16, 600, palette::text, 0); }
// titleSmall, bodySmall and labelMedium build the same style. So do headlineMedium and titleLarge,
// and headlineSmall and titleMedium.
TextStyle Theme::titleSmall() { return style(fontSans(), 13, 500, palette::secondaryText, 0.5); }
TextStyle Theme::bodySmall() { return style(fontSans(), 13, 500, palette::secondaryText, 0.5); }
TextStyle Theme::labelMedium() { return style(fontSans(), 13, 500, palette::secondaryText, 0.5); }
TextStyle Theme::bodyLarge() { return style(fontSans(), 16, 400, palette::text, 0); }
// Differs from bodyLarge only in its secondary-text colour.
TextStyle Theme::bodyMedium() { return style(fontSans(), 16, 400, palette::secondaryText, 0); }
TextStyle Theme::labelLarge() { return style(fontSans(), 15, 600, palette::text, 0.5); }
TextStyle Theme::labelSmall() { return style(fontSans(), 11, 500, palette::mutedText, 0); }

}  // namespace orvanta
