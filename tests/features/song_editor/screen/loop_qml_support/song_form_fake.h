#pragma once

#include "features/song_editor/support/fake_item_target.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta::testing {

// A song editor form for the dialogs' Qt Quick Tests ("import Orvanta.SongLoopTesting"): a
// FakeItemTarget on the test file's registry that QML can hand to a dialog as its `form`.
//   SongFormFake.reset(32)                                  // a 32-bar song at 120 BPM in 4/4
//   SongFormFake.addLoop({id: "L1", startBar: 5, endBar: 8, repeatCount: 2, endings: [
//       {id: "e2", pass: 2, length: 2, tempoChanges: [{id: "t", bar: 1, bpm: 96, beatsPerBar: 3, beatUnit: 4}],
//        songEvents: [{id: "v", bar: 2, label: "Stop"}], beatPatterns: [{id: "p", bar: 1, accents: "HNL"}]}]})
//   SongFormFake.storedLoops()                                    // the same shape
class SongFormFake final : public QObject, public FakeItemTarget {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList calls READ changeCalls)

public:
    explicit SongFormFake(Registry& registry, QObject* parent = nullptr)
        : QObject(parent), FakeItemTarget({}, &registry) {}
    static SongFormFake* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QStringList changeCalls() const { return calls; }

    Q_INVOKABLE void reset(int endBar);
    Q_INVOKABLE void addLoop(const QVariantMap& loop);
    Q_INVOKABLE QVariantList storedLoops() const;
};

}  // namespace orvanta::testing
