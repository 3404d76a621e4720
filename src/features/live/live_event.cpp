/*
 * Implements the functions over the LiveEvent variant by visiting it. barLabelOf reads the
 * barLabel field that every alternative has, and describe and kindName pick one overload per
 * alternative. LiveEventList::empty supplies a shared empty vector for lists that hold nothing.
 */
#include "features/live/live_event.h"

namespace orvanta {

const std::optional<QString>& barLabelOf(const LiveEvent& event) {
    // The lambda returns a reference, so the label is not copied; it lives as long as the event
    // does.
    return std::visit([](const auto& e) -> const std::optional<QString>& { return e.barLabel; }, event);
}

namespace {
struct Describe {
    QString operator()(const TempoChangeEvent& e) const {
        return QStringLiteral("Tempo → %1 BPM (%2/%3)").arg(e.bpm).arg(e.beatsPerBar).arg(e.beatUnit);
    }
    QString operator()(const LoopEvent& e) const {
        // The arguments fill %1..%3 in order: pass 2 of 3 at the start reads "Loop start (2/3)".
        return QStringLiteral("Loop %1 (%2/%3)").arg(e.isStart ? "start" : "end").arg(e.pass).arg(e.passCount);
    }
    QString operator()(const SongMarkerEvent& e) const { return e.text; }
    QString operator()(const IntervalStepEvent& e) const { return QStringLiteral("Interval → %1 BPM").arg(e.bpm); }
};
struct KindName {
    QString operator()(const TempoChangeEvent&) const { return QStringLiteral("tempoChange"); }
    QString operator()(const LoopEvent&) const { return QStringLiteral("loop"); }
    QString operator()(const SongMarkerEvent&) const { return QStringLiteral("songMarker"); }
    QString operator()(const IntervalStepEvent&) const { return QStringLiteral("intervalStep"); }
};
}  // namespace

QString describe(const LiveEvent& event) { return std::visit(Describe{}, event); }

QString kindName(const LiveEvent& event) { return std::visit(KindName{}, event); }

// A function-local static lets items() return a reference even when events_ is null.
const std::vector<LiveEvent>& LiveEventList::empty() {
    static const std::vector<LiveEvent> none;
    return none;
}

}  // namespace orvanta
