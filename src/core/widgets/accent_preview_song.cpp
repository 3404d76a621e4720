/*
 * Converts between a Song and the plain map QML uses for the accent preview, carrying only the
 * meter, loops and beat patterns. Reading is lenient. Every value is first unwrapped from
 * QJSValue, and missing or non-numeric numbers take fixed defaults. No range rules are applied, so
 * a song read back here can fail the song write checks.
 */
#include "core/widgets/accent_preview_song.h"

#include "core/widgets/kit_math.h"

#include <QJSValue>
#include <QVariantList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace orvanta {

namespace {

QVariant plain(const QVariant& value) {
    return value.canConvert<QJSValue>() && value.typeId() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                                                     : value;
}

int clampedInt(const QVariant& value, int fallback) {
    bool ok = false;
    const double number = plain(value).toDouble(&ok);
    // NaN and unconvertible values take the fallback. Infinities and out-of-range numbers clamp to
    // the int range, so 1e12 gives INT_MAX. The cast then truncates fractions toward zero, so 2.9
    // gives 2.
    if (!ok || std::isnan(number)) return fallback;
    return static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

QVariantList listOf(const QVariant& value) { return plain(value).toList(); }

}  // namespace

QVariantMap previewSongToVariant(const Song& song) {
    QVariantList loops;
    for (const auto& loop : song.loops) {
        loops.append(QVariantMap{{"startBar", loop.startBar}, {"endBar", loop.endBar}, {"repeatCount", loop.repeatCount}});
    }
    QVariantList patterns;
    for (const auto& pattern : song.beatPatterns) {
        QVariantList accents;
        for (AccentLevel level : pattern.accents) accents.append(static_cast<int>(level));
        QVariantMap map{{"barIndex", pattern.barIndex}, {"accents", accents}};
        // A missing repeatPass is written as an invalid QVariant, which the reader below treats as
        // unset.
        map.insert("repeatPass", pattern.repeatPass ? QVariant(*pattern.repeatPass) : QVariant());
        patterns.append(map);
    }
    return {{"endBar", song.endBar}, {"beatsPerBar", song.beatsPerBar}, {"loops", loops}, {"beatPatterns", patterns}};
}

Song previewSongFromVariant(const QVariant& value) {
    const QVariantMap map = plain(value).toMap();
    Song song;
    // With an empty map, the song gets endBar 0 and beatsPerBar 4, with no loops or patterns.
    // Missing loop fields default to 1, as do missing pattern bars.
    song.endBar = clampedInt(map.value("endBar"), 0);
    song.beatsPerBar = clampedInt(map.value("beatsPerBar"), 4);
    for (const QVariant& item : listOf(map.value("loops"))) {
        const QVariantMap loop = plain(item).toMap();
        song.loops.push_back(SongLoop{.startBar = clampedInt(loop.value("startBar"), 1),
                                      .endBar = clampedInt(loop.value("endBar"), 1),
                                      .repeatCount = clampedInt(loop.value("repeatCount"), 1)});
    }
    for (const QVariant& item : listOf(map.value("beatPatterns"))) {
        const QVariantMap entry = plain(item).toMap();
        SongBarBeatPattern pattern;
        pattern.barIndex = clampedInt(entry.value("barIndex"), 1);
        for (const QVariant& level : listOf(entry.value("accents")))
            pattern.accents.push_back(static_cast<AccentLevel>(KitMath::levelIndex(plain(level))));
        const QVariant pass = plain(entry.value("repeatPass"));
        // Only a present, non-null repeatPass is read. A null from QML and the invalid value
        // written above both leave it unset.
        if (pass.isValid() && !pass.isNull()) pattern.repeatPass = clampedInt(pass, 1);
        song.beatPatterns.push_back(std::move(pattern));
    }
    return song;
}

}  // namespace orvanta
