#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orvanta {

// A tempo or meter change standing at a bar.
struct TempoChangeEvent {
    std::optional<QString> barLabel;
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    friend bool operator==(const TempoChangeEvent&, const TempoChangeEvent&) = default;
};

// The start or the end of one loop pass.
struct LoopEvent {
    std::optional<QString> barLabel;
    int pass = 1;
    int passCount = 1;
    bool isStart = true;
    friend bool operator==(const LoopEvent&, const LoopEvent&) = default;
};

// A song marker with its text.
struct SongMarkerEvent {
    std::optional<QString> barLabel;
    QString text;
    friend bool operator==(const SongMarkerEvent&, const SongMarkerEvent&) = default;
};

// The tempo that the practice metronome's next interval step will set; it stands at no bar.
struct IntervalStepEvent {
    std::optional<QString> barLabel;
    int bpm = 120;
    friend bool operator==(const IntervalStepEvent&, const IntervalStepEvent&) = default;
};

// What the live screen shows for the current or next bar.
using LiveEvent = std::variant<TempoChangeEvent, LoopEvent, SongMarkerEvent, IntervalStepEvent>;

// The bar label of any kind of event.
const std::optional<QString>& barLabelOf(const LiveEvent& event);

// The row text: "Tempo → <bpm> BPM (<beatsPerBar>/<beatUnit>)", "Loop start (<pass>/<count>)",
// "Loop end (<pass>/<count>)", the marker text, "Interval → <bpm> BPM".
QString describe(const LiveEvent& event);

// "tempoChange", "loop", "songMarker", "intervalStep": the icon the screen draws.
QString kindName(const LiveEvent& event);

// An unmodifiable list of events. Copies share one list, so publishing a state record on every pulse
// never copies or allocates the events.
class LiveEventList {
public:
    LiveEventList() = default;
    explicit LiveEventList(std::vector<LiveEvent> events)
        : events_(events.empty() ? nullptr : std::make_shared<const std::vector<LiveEvent>>(std::move(events))) {}

    const std::vector<LiveEvent>& items() const { return events_ ? *events_ : empty(); }
    bool isEmpty() const { return !events_; }
    int size() const { return events_ ? static_cast<int>(events_->size()) : 0; }

    friend bool operator==(const LiveEventList& a, const LiveEventList& b) {
        return a.events_ == b.events_ || a.items() == b.items();
    }

private:
    static const std::vector<LiveEvent>& empty();
    std::shared_ptr<const std::vector<LiveEvent>> events_;
};

// The events of the current bar and of the next bar that has any.
struct LiveEventPair {
    LiveEventList current;
    LiveEventList next;
    friend bool operator==(const LiveEventPair&, const LiveEventPair&) = default;
};

}  // namespace orvanta
