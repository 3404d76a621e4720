#pragma once

#include "core/domain/accent_level.h"

#include <QRgb>

namespace orvanta::palette {

// The one dark theme's colours (ARGB). Every control and screen takes its colours from here,
// through the Theme singleton on the QML side.
inline constexpr QRgb pageBackground = 0xFF0D0D0F;
inline constexpr QRgb splashBackground = 0xFF0A0A0F;
inline constexpr QRgb surface = 0xFF1A1A22;
inline constexpr QRgb raisedSurface = 0xFF222230;
inline constexpr QRgb border = 0xFF2A2A3A;
inline constexpr QRgb accent = 0xFF9B5DFF;
inline constexpr QRgb accentGlow = 0x409B5DFF;
inline constexpr QRgb lightAccent = 0xFFB98AFF;
inline constexpr QRgb error = 0xFFF87171;
inline constexpr QRgb success = 0xFF4ADE80;
inline constexpr QRgb text = 0xFFFFFFFF;
inline constexpr QRgb secondaryText = 0xFFB0B0C8;
inline constexpr QRgb mutedText = 0xFF6B6B88;
inline constexpr QRgb schemeBackground = 0xFF121212;

// Beats shown anywhere: the accent scale, and the colour of a dot that is not lit.
inline constexpr QRgb accentHigh = 0xFF9B5DFF;
inline constexpr QRgb accentNormal = 0xFF7A3FD9;
inline constexpr QRgb accentLow = 0xFF4A2D7A;
inline constexpr QRgb accentMute = 0xFF2A2A3A;
inline constexpr QRgb unlitBeat = 0xFF2A2A3A;

constexpr QRgb accentLevelColor(AccentLevel level) {
    switch (level) {
        case AccentLevel::high: return accentHigh;
        case AccentLevel::normal: return accentNormal;
        case AccentLevel::low: return accentLow;
        case AccentLevel::mute: return accentMute;
    }
    return accentNormal;
}

// The accent at a given opacity (0..1), for glows and tinted borders.
constexpr QRgb accentAt(double opacity) {
    const int alpha = static_cast<int>(opacity * 255.0 + 0.5);
    return (static_cast<QRgb>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha) << 24) | (accent & 0x00FFFFFFu);
}

}  // namespace orvanta::palette
