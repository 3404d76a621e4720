#pragma once

#include "core/domain/song.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace orvanta {
class Registry;
}

namespace orvanta::testing {

// The capture check's rig ("import Orvanta.LiveCaptureTesting"): stores the song in the test file's
// database, makes it what the live view plays, and reads the captured output back. Frames count
// from the mark that useSong sets.
//
//   LiveCapture.useSong(1)                       // then press Play on the live screen
//   LiveCapture.clicks()    -> [{frame, kind: "H", level}]
//   LiveCapture.impulses()  -> [{frame, left, right}]   (anything but silence and bursts)
class LiveCapture final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int framesSinceMark READ framesSinceMark)
    Q_PROPERTY(int skippedClicks READ skippedClicks)

public:
    explicit LiveCapture(Registry& registry, QObject* parent = nullptr) : QObject(parent), registry_(registry) {}
    static LiveCapture* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // Runs the audio start-up (once), then stores a 2-bar song at 120 BPM 4/4 with these count-in
    // bars and a backing WAV (in the linked-audio folder) whose first frame is the impulse and the
    // rest silence; every mixer volume and the master volume at 100 %. Marks the recording's end.
    Q_INVOKABLE void useSong(int countInBars);
    // The same for a setlist of two such songs without count-in or steps: the first one's backing
    // holds an impulse at each of these frames, the second one's at its first frame.
    Q_INVOKABLE void useSetlist(const QVariantList& firstBackingImpulses);
    // The clicks since the mark, in the left channel: first frame, kind by burst length (H, N, L,
    // S, or ? for another length) and the level of the first frame.
    Q_INVOKABLE QVariantList clicks() const;
    // The frames since the mark that hold anything but silence or a burst's own level.
    Q_INVOKABLE QVariantList impulses() const;
    // The lowest left-channel sample of `count` frames from `frame` on: a burst sounds there whole
    // when it is at least the burst's level, whatever sounds with it.
    Q_INVOKABLE double lowestLevel(int frame, int count) const;

    int framesSinceMark() const;
    // Pulses the live transport left silent because the UI loop reached them too late.
    int skippedClicks() const;

private:
    void startAudio();
    Song storeSong(const QString& id, int countInBars, const std::vector<int>& backingImpulses);

    Registry& registry_;
    std::size_t mark_ = 0;
};

}  // namespace orvanta::testing
