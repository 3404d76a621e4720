#pragma once

#include <QString>
#include <QStringList>

namespace orvanta {

// The font files embedded as Qt resources (":/orvanta/fonts/..."): Outfit in four weights, JetBrains
// Mono for the numeric displays, Material Icons for every icon glyph.
QStringList kitFontFiles();

// Adds the embedded fonts to the application's font database, once per process (needs a
// QGuiApplication). Returns false when a file is missing or refused; each failure is logged.
bool loadKitFonts();

}  // namespace orvanta
