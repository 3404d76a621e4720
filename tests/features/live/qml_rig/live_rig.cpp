/*
 * Exposes a live-controller test rig to QML so a script can pick what plays, hold or fail the
 * engine start-up, and drive pulses and virtual time. Each use* call fills in the rig's song store
 * or practice record, builds a fresh controller through the rig's create(), then emits
 * controllerChanged so QML rereads the controller property. Values in a spec map fall back to
 * defaults key by key, so a script only names what it cares about. The clock calls (pulses, run,
 * settle) pass straight to the rig.
 */
#include "live_rig.h"

#include "features/live/live_controller_rig.h"

namespace orvanta::testing {

namespace {

// The fallback applies only when the key is absent. A present value that Qt cannot convert reads
// as 0 through toInt(), not as the fallback.
int intOf(const QVariantMap& map, const char* key, int fallback) {
    const QVariant value = map.value(QString::fromLatin1(key));
    return value.isValid() ? value.toInt() : fallback;
}

}  // namespace

LiveRig::LiveRig(QObject* parent) : QObject(parent), rig_(std::make_unique<LiveControllerRig>()) {}

LiveRig::~LiveRig() = default;

QObject* LiveRig::controller() const { return rig_->controller.get(); }

QStringList LiveRig::calls() const { return rig_->engine->calls; }

void LiveRig::useSong(const QVariantMap& spec) {
    // The song's id is always "s", with 4 bars and no count-in unless the spec says otherwise. The
    // title defaults to "Song s" to match.
    Song song = liveSong(QStringLiteral("s"), intOf(spec, "bars", 4), intOf(spec, "countInBars", 0));
    song.title = spec.value(QStringLiteral("title"), QStringLiteral("Song s")).toString();
    song.startBpm = intOf(spec, "bpm", 120);
    song.beatsPerBar = intOf(spec, "beatsPerBar", 4);
    song.beatUnit = intOf(spec, "beatUnit", 4);
    // A single counter numbers tempo changes and markers together, so two tempo changes and one
    // marker get the ids t1, t2 and m3.
    int serial = 0;
    for (const QVariant& row : spec.value(QStringLiteral("tempoChanges")).toList()) {
        const QVariantMap change = row.toMap();
        song.tempoChanges.push_back({.id = QStringLiteral("t%1").arg(++serial), .barIndex = intOf(change, "bar", 1),
                                     .bpm = intOf(change, "bpm", 120), .beatsPerBar = intOf(change, "beatsPerBar", 4),
                                     .beatUnit = intOf(change, "beatUnit", 4)});
    }
    for (const QVariant& row : spec.value(QStringLiteral("markers")).toList()) {
        const QVariantMap marker = row.toMap();
        song.songEvents.push_back({.id = QStringLiteral("m%1").arg(++serial), .barIndex = intOf(marker, "bar", 1),
                                   .label = marker.value(QStringLiteral("label")).toString()});
    }
    // The song must be stored before create() builds the controller on a view of it.
    rig_->songs->put(song);
    rig_->create(SongViewContext{song});
    emit controllerChanged();
}

void LiveRig::useAbSetlist() {
    rig_->create(SetlistViewContext{storeAbSetlist(*rig_)});
    emit controllerChanged();
}

void LiveRig::usePractice(const QVariantMap& spec) {
    MetronomeScreenState& practice = rig_->practice;
    practice.bpm = intOf(spec, "bpm", 120);
    practice.beatsPerBar = intOf(spec, "beatsPerBar", 4);
    // The spec counts pulses per beat from 1, and the enum is offset by one: pulses 1 gives
    // Subdivision value 0, and pulses 2 gives value 1.
    practice.subdivision = static_cast<Subdivision>(intOf(spec, "pulses", 1) - 1);
    // Interval training is set only when "interval" is present. The step is switched on by the
    // mere presence of "step", and its size defaults to 0. A maximum is set only when "max" is
    // given.
    if (spec.contains(QStringLiteral("interval"))) {
        IntervalSettings interval{.interval = std::chrono::seconds(intOf(spec, "interval", 60))};
        interval.bpmStepEnabled = spec.contains(QStringLiteral("step"));
        interval.bpmStep = intOf(spec, "step", 0);
        if (spec.contains(QStringLiteral("max"))) interval.maxDuration = std::chrono::seconds(intOf(spec, "max", 0));
        practice.intervalSettings = interval;
    }
    // The practice record is written before create() so that the new controller starts from it.
    rig_->create(MetronomeViewContext{});
    emit controllerChanged();
}

void LiveRig::holdStart() { rig_->engine->initializeLatch.close(); }

void LiveRig::releaseStart() {
    // Opening the latch lets the held start-up continue. settle() then runs whatever that start-up
    // posted to the UI loop.
    rig_->engine->initializeLatch.open();
    rig_->settle();
}

void LiveRig::failStart(const QString& message) { rig_->engine->initializeError = message; }

int LiveRig::pulses(int count) { return rig_->pulses(count); }

void LiveRig::run(int milliseconds) { rig_->run(std::chrono::milliseconds(milliseconds)); }

void LiveRig::settle() { rig_->settle(); }

}  // namespace orvanta::testing
