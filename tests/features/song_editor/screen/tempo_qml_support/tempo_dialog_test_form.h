#pragma once

#include "features/song_editor/support/fake_item_target.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvanta::testing {

// The shared fake form for Qt Quick Tests of the editor's dialogs ("import Orvanta.SongTempoTesting"):
// a FakeItemTarget that QML creates and hands to a dialog as its `form`. Its registry is its own.
//   TempoDialogTestForm { id: form }
//   form.load({endBar: 32, startBpm: 120, beatsPerBar: 4, beatUnit: 4, maximumBar: 32,
//              tempoChanges: [{id: "t1", barIndex: 5, bpm: 90, beatsPerBar: 6, beatUnit: 8}],
//              beatPatterns: [{id: "p1", barIndex: 2, accents: "H N L M", subdivision: "two", repeatPass: 2}]})
//   form.tempoChangeList(), form.beatPatternList()   // the same shapes back
//   form.calls                                        // ["replaceTempoChanges", ...]
class TempoDialogTestForm : public QObject, public FakeItemTarget {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList calls READ recordedCalls NOTIFY changed)

public:
    explicit TempoDialogTestForm(QObject* parent = nullptr) : QObject(parent) {}

    QStringList recordedCalls() const { return calls; }

    // A new draft (from a default song) and no recorded calls.
    Q_INVOKABLE void load(const QVariantMap& song);
    Q_INVOKABLE QVariantList tempoChangeList() const;
    Q_INVOKABLE QVariantList beatPatternList() const;

    void replaceTempoChanges(std::vector<SongTempoChange> items) override;
    void replaceBeatPatterns(std::vector<SongBarBeatPattern> items) override;

signals:
    void changed();
};

}  // namespace orvanta::testing
