#pragma once

#include "core/domain/song.h"

#include <QVariant>
#include <QVariantMap>

namespace orvanta {

// The fields of a song the expanded accent preview reads, as a QML value:
//   {endBar, beatsPerBar, loops: [{startBar, endBar, repeatCount}],
//    beatPatterns: [{barIndex, accents: [level], repeatPass (absent or null: every pass)}]}
// Levels are OVAccent values or stored names. Numbers beyond the int range are clamped.
QVariantMap previewSongToVariant(const Song& song);
Song previewSongFromVariant(const QVariant& value);

}  // namespace orvanta
