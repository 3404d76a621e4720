#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta {
class Registry;
}

namespace orvanta::testing {

// Puts songs straight into the test file's database and reads them back, each call finished before
// it returns ("import Orvanta.SongEditorTesting"):
//   SongEditorSeed.saveSong({id: "s", title: "Intro", startBpm: 120, beatsPerBar: 4, beatUnit: 4,
//       endBar: 32, countInBars: 0,
//       tempoChanges: [{id: "t", barIndex: 17, bpm: 140, beatsPerBar: 3, beatUnit: 4}],
//       loops: [{id: "l", startBar: 1, endBar: 4, repeatCount: 3, alternativeEndings: 2}],
//       songEvents: [{id: "e", barIndex: 9, label: "Verse", cue: "voice", barsBefore: 2}],
//       beatPatterns: [{id: "p", barIndex: 1, accents: ["high", "normal"], subdivision: "two", repeatPass: 2}],
//       linkedAudio: {filePath: "/x.wav", displayName: "x.wav", offsetMilliseconds: 1500,
//                     volumePercent: 70, playInLiveMode: false}})
//   SongEditorSeed.stored("s")  -> the same shape (every key), or {} when none is stored
class SongEditorSeed final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SongEditorSeed(Registry& registry, QObject* parent = nullptr) : QObject(parent), registry_(registry) {}
    static SongEditorSeed* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE void saveSong(const QVariantMap& song);
    Q_INVOKABLE void deleteSong(const QString& id);
    Q_INVOKABLE QVariantMap stored(const QString& id);
    // The song's title as stored, "" when none is stored.
    Q_INVOKABLE QString storedTitle(const QString& id);

private:
    Registry& registry_;
};

}  // namespace orvanta::testing
