/*
 * Adapts the domain helpers for QML. Level arguments are turned into an index by levelIndex, orb
 * numbers are clamped to the existing orbs, and Song-based rows become lists of maps. Every method
 * is static and keeps no state.
 */
#include "core/widgets/kit_math.h"

#include "core/domain/enum_names.h"
#include "core/widgets/accent_preview_song.h"
#include "core/widgets/background_orbs.h"
#include "core/widgets/loop_expanded_accent_rows.h"
#include "core/widgets/motion_curves.h"
#include "core/widgets/theme_palette.h"

#include <algorithm>

namespace orvanta {

namespace {

// Relies on levelIndex returning only 0..3, in AccentLevel's order.
AccentLevel toLevel(const QVariant& level) { return static_cast<AccentLevel>(KitMath::levelIndex(level)); }

const BackgroundOrb& orbAt(int orb) {
    // An out-of-range number picks the nearest end, so -1 gives the first orb and 99 the last.
    return BackgroundOrbs::orbs[static_cast<std::size_t>(std::clamp(orb, 0, static_cast<int>(BackgroundOrbs::orbs.size()) - 1))];
}

}  // namespace

QEasingCurve KitMath::easeOutCurve() {
    QEasingCurve curve;
    // Wraps the domain's ease-out in a custom curve, so a Qt animation using it ends exactly on 1.
    curve.setCustomType([](qreal c) { return exponentialEaseOut(c); });
    return curve;
}

double KitMath::pressScale(double c) { return orvanta::pressScale(c); }
int KitMath::pressTravelMs(double from, double to) { return static_cast<int>(pressTravelTime(from, to).count()); }

int KitMath::levelIndex(const QVariant& level) {
    if (level.typeId() == QMetaType::QString) {
        const QString name = level.toString();
        // Letters are tried first, in AccentLevel order, so "M" gives 3; full names are matched
        // through enumName after that.
        static const QStringList letters{"H", "N", "L", "M"};
        if (const auto i = letters.indexOf(name); i >= 0) return static_cast<int>(i);
        for (AccentLevel value : {AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::mute}) {
            if (enumName(value) == name) return static_cast<int>(value);
        }
        // Any unknown string falls back to normal.
        return static_cast<int>(AccentLevel::normal);
    }
    bool ok = false;
    const int index = level.toInt(&ok);
    // Numbers outside 0..3, or values that do not convert, fall back to normal, so 5 gives 1.
    return ok && index >= 0 && index <= 3 ? index : static_cast<int>(AccentLevel::normal);
}

QColor KitMath::accentColor(const QVariant& level) { return QColor::fromRgba(palette::accentLevelColor(toLevel(level))); }
QString KitMath::accentLetter(const QVariant& level) { return displayLabel(toLevel(level)); }

QPointF KitMath::orbTopLeft(int orb, double windowWidth, double windowHeight, double t) {
    return BackgroundOrbs::topLeft(orbAt(orb), QSizeF(windowWidth, windowHeight), t);
}
double KitMath::orbDiameter(int orb) { return orbAt(orb).diameter; }
double KitMath::orbOpacity(int orb) { return orbAt(orb).opacity; }
int KitMath::orbPeriodMs(int orb) { return static_cast<int>(orbAt(orb).period.count()); }

QVariantList KitMath::expandedAccentRows(const QVariant& song) {
    QVariantList rows;
    for (const auto& row : LoopExpandedAccentRows::build(previewSongFromVariant(song))) {
        QVariantList accents;
        accents.reserve(static_cast<qsizetype>(row.accents.size()));
        // Levels are stored as ints, matching the OVAccent numbering.
        for (AccentLevel level : row.accents) accents.append(static_cast<int>(level));
        rows.append(QVariantMap{{QStringLiteral("label"), row.label()}, {QStringLiteral("accents"), accents}});
    }
    return rows;
}

}  // namespace orvanta
