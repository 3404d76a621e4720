#pragma once

#include "core/domain/accent_level.h"
#include "features/live/live_event.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <optional>

namespace orvanta {

// What the live screen shows: tempo and meter, the position in the bar, the current and next events,
// the setlist position, the transition message and the interval countdowns. The controller publishes
// a new record on every pulse and every other change; a published record never changes.
struct LiveScreenState {
    Q_GADGET
    Q_PROPERTY(bool isPlaying MEMBER isPlaying CONSTANT)
    Q_PROPERTY(bool isStarting MEMBER isStarting CONSTANT)
    Q_PROPERTY(int bpm MEMBER bpm CONSTANT)
    Q_PROPERTY(int beatsPerBar MEMBER beatsPerBar CONSTANT)
    Q_PROPERTY(int beatUnit MEMBER beatUnit CONSTANT)
    Q_PROPERTY(int barIndex MEMBER barIndex CONSTANT)
    Q_PROPERTY(QVariant barLabel READ barLabelValue CONSTANT)
    Q_PROPERTY(int beatIndex MEMBER beatIndex CONSTANT)
    Q_PROPERTY(int pulseIndex MEMBER pulseIndex CONSTANT)
    Q_PROPERTY(int pulseCount MEMBER pulseCount CONSTANT)
    Q_PROPERTY(QString accentLevel READ accentLevelName CONSTANT)
    Q_PROPERTY(QVariantList currentEvents READ currentEventRows CONSTANT)
    Q_PROPERTY(QVariantList nextEvents READ nextEventRows CONSTANT)
    Q_PROPERTY(QVariant currentSongTitle READ currentSongTitleValue CONSTANT)
    Q_PROPERTY(QVariant currentSongIndex READ currentSongIndexValue CONSTANT)
    Q_PROPERTY(QVariant totalSongs READ totalSongsValue CONSTANT)
    Q_PROPERTY(bool isTransitioning MEMBER isTransitioning CONSTANT)
    Q_PROPERTY(QVariant transitionMessage READ transitionMessageValue CONSTANT)
    Q_PROPERTY(bool isWaitingForManualAdvance MEMBER isWaitingForManualAdvance CONSTANT)
    Q_PROPERTY(QVariant intervalRemainingSeconds READ intervalRemainingSecondsValue CONSTANT)
    Q_PROPERTY(QVariant maxDurationRemainingSeconds READ maxDurationRemainingSecondsValue CONSTANT)
    Q_PROPERTY(QVariant errorMessage READ errorMessageValue CONSTANT)
    Q_PROPERTY(qulonglong pulseSerial READ pulseSerialValue CONSTANT)

public:
    bool isPlaying = false;
    bool isStarting = false;
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    int barIndex = 0;
    std::optional<QString> barLabel;
    int beatIndex = 0;
    int pulseIndex = 0;
    int pulseCount = 1;
    AccentLevel accentLevel = AccentLevel::normal;
    LiveEventList currentEvents;
    LiveEventList nextEvents;
    std::optional<QString> currentSongTitle;
    std::optional<int> currentSongIndex;
    std::optional<int> totalSongs;
    bool isTransitioning = false;
    std::optional<QString> transitionMessage;
    bool isWaitingForManualAdvance = false;
    std::optional<int> intervalRemainingSeconds;
    std::optional<int> maxDurationRemainingSeconds;
    std::optional<QString> errorMessage;
    // Raised by one for every pulse of the click, so that a view sees each pulse even when two pulses
    // carry equal values.
    std::uint64_t pulseSerial = 0;

    static LiveScreenState initial() { return {}; }

    struct Changes {
        std::optional<bool> isPlaying;
        std::optional<bool> isStarting;
        std::optional<int> bpm;
        std::optional<int> beatsPerBar;
        std::optional<int> beatUnit;
        std::optional<int> barIndex;
        std::optional<QString> barLabel;
        std::optional<int> beatIndex;
        std::optional<int> pulseIndex;
        std::optional<int> pulseCount;
        std::optional<AccentLevel> accentLevel;
        std::optional<LiveEventList> currentEvents;
        std::optional<LiveEventList> nextEvents;
        std::optional<QString> currentSongTitle;
        std::optional<int> currentSongIndex;
        std::optional<int> totalSongs;
        std::optional<bool> isTransitioning;
        std::optional<QString> transitionMessage;
        std::optional<bool> isWaitingForManualAdvance;
        std::optional<int> intervalRemainingSeconds;
        std::optional<int> maxDurationRemainingSeconds;
        std::optional<QString> errorMessage;
        std::optional<std::uint64_t> pulseSerial;
        // Each wins over a value given for the same field.
        bool clearBarLabel = false;
        bool clearCurrentSongIndex = false;
        bool clearCurrentSongTitle = false;
        bool clearErrorMessage = false;
        bool clearIntervalRemainingSeconds = false;
        bool clearMaxDurationRemainingSeconds = false;
        bool clearTotalSongs = false;
        bool clearTransitionMessage = false;
    };
    // A field not given keeps its value; only the clear flags remove an optional one.
    LiveScreenState copyWith(const Changes& changes) const;

    // The stopped values: nothing plays, starts or waits; no song position, message, bar label,
    // countdown or error. Tempo, meter, position and events keep their last values.
    LiveScreenState stopped() const;

    friend bool operator==(const LiveScreenState&, const LiveScreenState&) = default;

private:
    QVariant barLabelValue() const;
    QString accentLevelName() const;
    QVariantList currentEventRows() const;
    QVariantList nextEventRows() const;
    QVariant currentSongTitleValue() const;
    QVariant currentSongIndexValue() const;
    QVariant totalSongsValue() const;
    QVariant transitionMessageValue() const;
    QVariant intervalRemainingSecondsValue() const;
    QVariant maxDurationRemainingSecondsValue() const;
    QVariant errorMessageValue() const;
    qulonglong pulseSerialValue() const { return pulseSerial; }
};

}  // namespace orvanta

Q_DECLARE_METATYPE(orvanta::LiveScreenState)
