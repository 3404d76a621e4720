#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta::testing {

struct LiveControllerRig;

// The live controller of a QML test: the real controller, transport and click engine on the fake
// engine, in-memory repositories, a manual click scheduler and virtual UI time of its own. The test
// chooses what plays, then fires pulses and moves time:
//
//   LiveRig { id: rig }
//   rig.useSong({ countInBars: 2, bars: 4 }); rig.controller.togglePlayback(); rig.pulses(4)
class LiveRig : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QStringList calls READ calls)

public:
    explicit LiveRig(QObject* parent = nullptr);
    ~LiveRig() override;

    QObject* controller() const;
    QStringList calls() const;

    // A song context: id "s", title, bpm, beatsPerBar, beatUnit, countInBars, bars; tempoChanges
    // [{bar, bpm, beatsPerBar, beatUnit}] and markers [{bar, label}] (every key optional).
    Q_INVOKABLE void useSong(const QVariantMap& song);
    // The setlist of two one-bar 2/4 songs: A after a manual step, B (60 BPM) after a 3 s pause and
    // a one-bar count-in.
    Q_INVOKABLE void useAbSetlist();
    // The practice metronome: bpm, beatsPerBar, pulses (per beat); interval (s), step (BPM) and
    // max (s) switch interval training on.
    Q_INVOKABLE void usePractice(const QVariantMap& settings);

    // Holds the engine's start-up (the controller stays "starting") until releaseStart().
    Q_INVOKABLE void holdStart();
    Q_INVOKABLE void releaseStart();
    // Fails the engine's start-up with `message` from now on.
    Q_INVOKABLE void failStart(const QString& message);

    // Fires up to `count` pulses at their due times; how many there were.
    Q_INVOKABLE int pulses(int count);
    // Moves both clocks on, firing pulses and UI timers in time order.
    Q_INVOKABLE void run(int milliseconds);
    // Runs what was posted to the UI loop.
    Q_INVOKABLE void settle();

signals:
    void controllerChanged();

private:
    std::unique_ptr<LiveControllerRig> rig_;
};

}  // namespace orvanta::testing
