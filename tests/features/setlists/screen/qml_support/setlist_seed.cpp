/*
 * A QML singleton test helper that writes songs and setlists straight through the registry's
 * repositories and reads them back as QVariantMaps. Each repository call is run to completion with
 * awaitTask, so QML sees results synchronously. stepOf and mapOf convert transition steps between
 * the map shape and the domain struct. saveSetlist and stored use them in opposite directions, so
 * a seeded setlist reads back in the same shape. The file helpers make a small audio file under
 * the temp folder and list the linked-audio storage folder.
 */
#include "setlist_seed.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QUuid>

namespace orvanta::testing {

namespace {

template <typename E>
E enumOf(const QVariant& value, E fallback) {
    // An invalid or missing value gives the fallback; otherwise the string is looked up with
    // enumFromName.
    return value.isValid() ? enumFromName<E>(value.toString()) : fallback;
}

// Tells an absent key (nullopt) apart from a present empty value, which stays an empty QString.
std::optional<QString> optionalText(const QVariantMap& map, const char* key) {
    if (!map.contains(key)) return std::nullopt;
    return map.value(key).toString();
}

SetlistTransitionStep stepOf(const QVariantMap& map) {
    // A missing type becomes manual and a missing value becomes 0 through toInt; the id is taken
    // as given.
    SetlistTransitionStep step{map.value("id").toString(),
                               enumOf(map.value("type"), SetlistTransitionStepType::manual), map.value("value").toInt(),
                               std::nullopt};
    // A cue is built only when the map has a "cue" key; otherwise audioCue stays nullopt.
    if (map.contains("cue")) {
        const QVariantMap cue = map.value("cue").toMap();
        // A missing cue type becomes highPulse, and a missing volumePercent becomes 100.
        step.audioCue = AudioCue{enumOf(cue.value("type"), AudioCueType::highPulse), optionalText(cue, "voiceText"),
                                 optionalText(cue, "voiceIdentifier"), optionalText(cue, "customFilePath"),
                                 optionalText(cue, "customFileDisplayName"),
                                 cue.contains("volumePercent") ? cue.value("volumePercent").toInt() : 100};
    }
    return step;
}

// The inverse of stepOf: volumePercent is always written, while the optional cue texts are written
// only when set, so absent fields stay absent after a round trip.
QVariantMap mapOf(const SetlistTransitionStep& step) {
    QVariantMap map{{"id", step.id}, {"type", enumName(step.type)}, {"value", step.value}};
    if (step.audioCue) {
        const AudioCue& cue = *step.audioCue;
        QVariantMap c{{"type", enumName(cue.type)}, {"volumePercent", cue.volumePercent}};
        if (cue.voiceText) c["voiceText"] = *cue.voiceText;
        if (cue.voiceIdentifier) c["voiceIdentifier"] = *cue.voiceIdentifier;
        if (cue.customFilePath) c["customFilePath"] = *cue.customFilePath;
        if (cue.customFileDisplayName) c["customFileDisplayName"] = *cue.customFileDisplayName;
        map["cue"] = c;
    }
    return map;
}

}  // namespace

SetlistSeed* SetlistSeed::create(QQmlEngine* qmlEngine, QJSEngine*) {
    // The registry is found from the QML engine and dereferenced; JavaScript ownership lets the
    // engine delete the seed.
    auto* seed = new SetlistSeed(*App::registryFor(qmlEngine));
    QQmlEngine::setObjectOwnership(seed, QQmlEngine::JavaScriptOwnership);
    return seed;
}

QString SetlistSeed::addSong(const QString& title, int bpm, int beatsPerBar, int beatUnit) {
    Song song;
    // A fresh brace-less UUID, so each call adds a separate song even with equal titles.
    song.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    song.title = title;
    song.createdAt = QDateTime::currentDateTime();
    song.startBpm = bpm;
    song.beatsPerBar = beatsPerBar;
    song.beatUnit = beatUnit;
    // Every seeded song ends at bar 8.
    song.endBar = 8;
    awaitTask(registry_.read(songRepositoryProvider).saveSong(song));
    return song.id;
}

void SetlistSeed::deleteSong(const QString& id) { awaitTask(registry_.read(songRepositoryProvider).deleteSong(id)); }

void SetlistSeed::saveSetlist(const QVariantMap& map) {
    // createdAt is now minus minutesAgo minutes; for example, 5 gives 300 seconds earlier, and a
    // missing key gives 0, which is now.
    Setlist setlist{map.value("id").toString(), map.value("title").toString(),
                    QDateTime::currentDateTime().addSecs(-60 * map.value("minutesAgo").toInt()), {}};
    for (const QVariant& entry : map.value("items").toList()) {
        const QVariantMap item = entry.toMap();
        // playbackEnabled and playAttachedAudio default to true when the item map omits them; the
        // steps list starts empty and is filled below.
        SetlistItem next{item.value("id").toString(), item.value("songId").toString(),
                         item.value("songTitle").toString(), item.value("playbackEnabled", true).toBool(),
                         item.value("playAttachedAudio", true).toBool(), {}};
        for (const QVariant& step : item.value("steps").toList()) next.transitionSteps.push_back(stepOf(step.toMap()));
        setlist.items.push_back(std::move(next));
    }
    awaitTask(registry_.read(setlistRepositoryProvider).saveSetlist(std::move(setlist)));
}

void SetlistSeed::deleteSetlist(const QString& id) { awaitTask(registry_.read(setlistRepositoryProvider).deleteSetlist(id)); }

QVariantMap SetlistSeed::stored(const QString& id) {
    // Loads every setlist and scans for the id; an unknown id falls through to an empty map.
    const auto all = awaitTask(registry_.read(setlistRepositoryProvider).getAllSetlists());
    for (const Setlist& setlist : all) {
        if (setlist.id != id) continue;
        QVariantList items;
        for (const auto& item : setlist.items) {
            QVariantList steps;
            for (const auto& step : item.transitionSteps) steps.append(mapOf(step));
            items.append(QVariantMap{{"id", item.id},
                                     {"songId", item.songId},
                                     {"songTitle", item.songTitle},
                                     {"playbackEnabled", item.playbackEnabled},
                                     {"playAttachedAudio", item.playAttachedAudio},
                                     {"steps", steps}});
        }
        // createdAt is not returned, so minutesAgo does not come back.
        return {{"id", setlist.id}, {"title", setlist.title}, {"items", items}};
    }
    return {};
}

int SetlistSeed::setlistCount() {
    // The size of the full list loaded from the repository.
    return static_cast<int>(awaitTask(registry_.read(setlistRepositoryProvider).getAllSetlists()).size());
}

QString SetlistSeed::makeAudioFile(const QString& name) {
    // All files share one temp subfolder, so a repeated name reopens the same file.
    const QString folder = QDir::temp().filePath(QStringLiteral("orvanta-setlist-picks"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // Writes just the four bytes "RIFF"; if opening fails, the path is still returned with no file
    // behind it.
    if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
    return path;
}

bool SetlistSeed::fileExists(const QString& path) const { return QFile::exists(path); }

QStringList SetlistSeed::storedFiles() {
    // The application-support path comes from the registry provider; plain files in its
    // linked-audio subfolder are listed, sorted by name.
    const QString support = awaitTask(registry_.read(linkedAudioStoragePathProvider).getApplicationSupportPath());
    const QString folder = QDir(support).filePath(linkedAudioFolderName());
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace orvanta::testing
