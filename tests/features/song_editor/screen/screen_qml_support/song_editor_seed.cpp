/*
 * Lets QML tests put songs straight into the song repository from the engine's registry and read
 * them back. Each repository task is waited on with awaitTask, so every call has finished before
 * it returns to QML. saveSong turns a JavaScript object into a Song, and its helpers each read one
 * kind of item, filling defaults for missing keys. stored converts a saved song back into the same
 * keys.
 */
#include "song_editor_seed.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "core/domain/enum_names.h"
#include "support/await_task.h"

#include <QQmlEngine>

namespace orvanta::testing {

namespace {

// The fallback is used only when the key is missing; a present key that is not a number gives 0
// through toInt.
int intOf(const QVariantMap& map, const char* key, int fallback) {
    return map.contains(key) ? map.value(key).toInt() : fallback;
}

template <typename T, typename Read>
std::vector<T> listOf(const QVariantMap& map, const char* key, Read read) {
    std::vector<T> items;
    for (const QVariant& value : map.value(key).toList()) items.push_back(read(value.toMap()));
    return items;
}

SongTempoChange tempoChangeOf(const QVariantMap& m) {
    // Defaults: bar 1, 120 BPM, 4/4.
    return {m.value("id").toString(), intOf(m, "barIndex", 1), intOf(m, "bpm", 120), intOf(m, "beatsPerBar", 4),
            intOf(m, "beatUnit", 4)};
}

SongLoop loopOf(const QVariantMap& m) {
    // Defaults: a one-bar loop at bar 1 played once, with no endings until they are added below.
    SongLoop loop{m.value("id").toString(), intOf(m, "startBar", 1), intOf(m, "endBar", 1), intOf(m, "repeatCount", 1), {}};
    // "alternativeEndings": how many one-bar endings, for passes 1, 2, ...
    for (int pass = 1; pass <= intOf(m, "alternativeEndings", 0); ++pass)
        loop.alternativeEndings.push_back({loop.id + QStringLiteral("-ending-%1").arg(pass), pass, 1, {}, {}, {}});
    return loop;
}

SongEvent eventOf(const QVariantMap& m) {
    // Events have no cue unless "cue" is given; barsBefore defaults to 0.
    SongEvent event{m.value("id").toString(), intOf(m, "barIndex", 1), m.value("label").toString(), std::nullopt,
                    intOf(m, "barsBefore", 0)};
    if (m.contains("cue")) {
        // The cue's type is read from its enum name; only voice cues get text, taken from
        // "voiceText" or else the event's label.
        AudioCue cue;
        cue.type = enumFromName<AudioCueType>(m.value("cue").toString());
        // A stored voice cue always has its text.
        if (cue.type == AudioCueType::voice) cue.voiceText = m.value("voiceText", event.label).toString();
        event.audioCue = cue;
    }
    return event;
}

SongBarBeatPattern patternOf(const QVariantMap& m) {
    // Defaults: subdivision one and no repeat pass; accents are read as enum names, in order.
    SongBarBeatPattern pattern{m.value("id").toString(), intOf(m, "barIndex", 1), {}, Subdivision::one, std::nullopt};
    for (const QVariant& level : m.value("accents").toList())
        pattern.accents.push_back(enumFromName<AccentLevel>(level.toString()));
    if (m.contains("subdivision")) pattern.subdivision = enumFromName<Subdivision>(m.value("subdivision").toString());
    if (m.contains("repeatPass")) pattern.repeatPass = m.value("repeatPass").toInt();
    return pattern;
}

// The inverse of patternOf's accent reading: each level as its enum name.
QVariantList namesOf(const std::vector<AccentLevel>& accents) {
    QVariantList names;
    for (AccentLevel level : accents) names << enumName(level);
    return names;
}

}  // namespace

SongEditorSeed* SongEditorSeed::create(QQmlEngine* qmlEngine, QJSEngine*) {
    auto* seed = new SongEditorSeed(*App::registryFor(qmlEngine));
    // JavaScript ownership, so the QML engine's garbage collector deletes the seed.
    QQmlEngine::setObjectOwnership(seed, QQmlEngine::JavaScriptOwnership);
    return seed;
}

void SongEditorSeed::saveSong(const QVariantMap& m) {
    Song song;
    song.id = m.value("id").toString();
    song.title = m.value("title").toString();
    // A fixed creation time, so every seeded song has the same one.
    song.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    song.startBpm = intOf(m, "startBpm", 120);
    song.beatsPerBar = intOf(m, "beatsPerBar", 4);
    song.beatUnit = intOf(m, "beatUnit", 4);
    song.countInBars = intOf(m, "countInBars", 0);
    // A song without these keys is 120 BPM, 4/4, no count-in, 32 bars.
    song.endBar = intOf(m, "endBar", 32);
    song.tempoChanges = listOf<SongTempoChange>(m, "tempoChanges", tempoChangeOf);
    song.loops = listOf<SongLoop>(m, "loops", loopOf);
    song.songEvents = listOf<SongEvent>(m, "songEvents", eventOf);
    song.beatPatterns = listOf<SongBarBeatPattern>(m, "beatPatterns", patternOf);
    if (m.contains("linkedAudio")) {
        const QVariantMap a = m.value("linkedAudio").toMap();
        // Missing linked audio keys give offset 0, volume 100 and playback in live mode.
        song.linkedAudio = LinkedAudioFile{a.value("filePath").toString(), a.value("displayName").toString(),
                                           intOf(a, "offsetMilliseconds", 0), intOf(a, "volumePercent", 100),
                                           a.contains("playInLiveMode") ? a.value("playInLiveMode").toBool() : true};
    }
    // Blocks until the repository has saved the song.
    awaitTask(registry_.read(songRepositoryProvider).saveSong(song));
}

void SongEditorSeed::deleteSong(const QString& id) {
    auto& songs = registry_.read(songRepositoryProvider);
    // Deletes only a song that exists, so an unknown id does nothing.
    if (awaitTask(songs.getSongById(id))) awaitTask(songs.deleteSong(id));
}

QVariantMap SongEditorSeed::stored(const QString& id) {
    const std::optional<Song> song = awaitTask(registry_.read(songRepositoryProvider).getSongById(id));
    // An empty map when no song has this id.
    if (!song) return {};
    QVariantList changes, loops, events, patterns;
    for (const auto& c : song->tempoChanges)
        changes << QVariantMap{{"id", c.id}, {"barIndex", c.barIndex}, {"bpm", c.bpm}, {"beatsPerBar", c.beatsPerBar},
                               {"beatUnit", c.beatUnit}};
    for (const auto& l : song->loops)
        loops << QVariantMap{{"id", l.id}, {"startBar", l.startBar}, {"endBar", l.endBar}, {"repeatCount", l.repeatCount},
                             {"alternativeEndings", static_cast<int>(l.alternativeEndings.size())}};
    for (const auto& e : song->songEvents)
        events << QVariantMap{{"id", e.id}, {"barIndex", e.barIndex}, {"label", e.label}, {"barsBefore", e.audioCueBarsBefore},
                              {"cue", e.audioCue ? QVariant(enumName(e.audioCue->type)) : QVariant()}};
    for (const auto& p : song->beatPatterns)
        patterns << QVariantMap{{"id", p.id}, {"barIndex", p.barIndex}, {"accents", namesOf(p.accents)},
                                {"subdivision", enumName(p.subdivision)},
                                {"repeatPass", p.repeatPass ? QVariant(*p.repeatPass) : QVariant()}};
    QVariantMap map{{"id", song->id}, {"title", song->title}, {"startBpm", song->startBpm},
                    {"beatsPerBar", song->beatsPerBar}, {"beatUnit", song->beatUnit},
                    {"countInBars", song->countInBars}, {"endBar", song->endBar}, {"tempoChanges", changes},
                    {"loops", loops}, {"songEvents", events}, {"beatPatterns", patterns}};
    // The linkedAudio key is present only when the song has linked audio.
    if (song->linkedAudio) {
        const auto& a = *song->linkedAudio;
        map["linkedAudio"] = QVariantMap{{"filePath", a.filePath}, {"displayName", a.displayName},
                                         {"offsetMilliseconds", a.offsetMilliseconds},
                                         {"volumePercent", a.volumePercent}, {"playInLiveMode", a.playInLiveMode}};
    }
    return map;
}

// A missing song gives an empty map, so the title reads as "".
QString SongEditorSeed::storedTitle(const QString& id) { return stored(id).value("title").toString(); }

}  // namespace orvanta::testing
