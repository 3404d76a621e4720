#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta {
class Registry;
}

namespace orvanta::testing {

// Puts songs and setlists straight into the test file's database and reads them back, each call
// finished before it returns ("import Orvanta.SetlistsTesting"):
//   SetlistSeed.addSong("Intro", 120, 4, 4)                       -> the song's id
//   SetlistSeed.saveSetlist({id: "s1", title: "Friday", minutesAgo: 5, items: [
//       {id: "i1", songId: "x", songTitle: "Intro", playbackEnabled: true, playAttachedAudio: true,
//        steps: [{id: "t1", type: "pauseTimer", value: 90},
//                {id: "t2", type: "audio", cue: {type: "customFile", customFilePath: "/p", customFileDisplayName: "a.wav"}}]}]})
//   SetlistSeed.stored("s1")  -> the same shape, or {} when none is stored
class SetlistSeed final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SetlistSeed(Registry& registry, QObject* parent = nullptr) : QObject(parent), registry_(registry) {}
    static SetlistSeed* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE QString addSong(const QString& title, int bpm, int beatsPerBar, int beatUnit);
    Q_INVOKABLE void deleteSong(const QString& id);
    Q_INVOKABLE void saveSetlist(const QVariantMap& setlist);
    Q_INVOKABLE void deleteSetlist(const QString& id);
    Q_INVOKABLE QVariantMap stored(const QString& id);
    Q_INVOKABLE int setlistCount();
    // A small file in the test folder to pick as an audio file; its full path.
    Q_INVOKABLE QString makeAudioFile(const QString& name);
    Q_INVOKABLE bool fileExists(const QString& path) const;
    // The files of the linked-audio storage folder, by name.
    Q_INVOKABLE QStringList storedFiles();

private:
    Registry& registry_;
};

}  // namespace orvanta::testing
