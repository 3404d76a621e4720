#pragma once

#include "features/live/live_screen_state.h"
#include "features/live/swipe_dismiss_policy.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace orvanta {

class LiveScreenController;

// Turns the live controller's per-pulse records into the live screen's texts and flags. Every
// property changes (and notifies) only when its value changes, so a pulse that moves nothing
// on screen costs the bindings nothing.
class LiveScreenViewModel : public QObject {
    Q_OBJECT
    // The LiveScreenController whose records it follows (set from QML; null follows nothing).
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    // "metronome", "song" or "setlist": the kind of the live view context.
    Q_PROPERTY(QString contextKind READ contextKind WRITE setContextKind NOTIFY contextKindChanged)
    Q_PROPERTY(bool desktop READ desktop WRITE setDesktop NOTIFY desktopChanged)

    Q_PROPERTY(QString header READ header NOTIFY headerChanged)
    Q_PROPERTY(bool showsSongInfo READ showsSongInfo NOTIFY songInfoChanged)
    Q_PROPERTY(QString songPosition READ songPosition NOTIFY songInfoChanged)
    Q_PROPERTY(QString songTitle READ songTitle NOTIFY songInfoChanged)
    Q_PROPERTY(QString meter READ meter NOTIFY meterChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // The transition message shown alone in the middle (tempo, dots and events hidden).
    Q_PROPERTY(bool showsMessageAlone READ showsMessageAlone NOTIFY middleChanged)
    // The manual-wait message shown above the tempo.
    Q_PROPERTY(bool showsManualMessage READ showsManualMessage NOTIFY middleChanged)
    Q_PROPERTY(QString message READ message NOTIFY middleChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY middleChanged)
    Q_PROPERTY(int bpm READ bpm NOTIFY bpmChanged)
    Q_PROPERTY(int beatsPerBar READ beatsPerBar NOTIFY meterChanged)
    Q_PROPERTY(QString intervalCountdown READ intervalCountdown NOTIFY countdownsChanged)
    Q_PROPERTY(QString totalCountdown READ totalCountdown NOTIFY countdownsChanged)
    Q_PROPERTY(QVariantList currentEvents READ currentEvents NOTIFY eventsChanged)
    Q_PROPERTY(QVariantList nextEvents READ nextEvents NOTIFY eventsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY playbackChanged)
    Q_PROPERTY(bool canExit READ canExit NOTIFY playbackChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY playbackChanged)
    Q_PROPERTY(QString spaceHint READ spaceHint NOTIFY playbackChanged)
    Q_PROPERTY(QString exitTooltip READ exitTooltip NOTIFY playbackChanged)
    Q_PROPERTY(bool showsSetlistBar READ showsSetlistBar NOTIFY contextKindChanged)
    Q_PROPERTY(bool setlistBarBusy READ setlistBarBusy NOTIFY playbackChanged)

public:
    explicit LiveScreenViewModel(QObject* parent = nullptr);
    // Follows the controller's published records from now on.
    explicit LiveScreenViewModel(LiveScreenController* controller, QObject* parent = nullptr);

    QObject* controller() const;
    void setController(QObject* controller);

    // Takes one published record: updates what changed and reports the first pulse of a beat.
    void apply(const LiveScreenState& state);

    const QString& contextKind() const { return contextKind_; }
    void setContextKind(const QString& kind);
    bool desktop() const { return desktop_; }
    void setDesktop(bool desktop);

    QString header() const;
    bool showsSongInfo() const { return state_.currentSongTitle.has_value(); }
    QString songPosition() const;
    QString songTitle() const { return state_.currentSongTitle.value_or(QString()); }
    QString meter() const;
    QString status() const;
    bool showsMessageAlone() const { return state_.transitionMessage && !state_.isWaitingForManualAdvance; }
    bool showsManualMessage() const { return state_.transitionMessage && state_.isWaitingForManualAdvance; }
    QString message() const { return state_.transitionMessage.value_or(QString()); }
    QString errorText() const { return state_.errorMessage.value_or(QString()); }
    int bpm() const { return state_.bpm; }
    int beatsPerBar() const { return state_.beatsPerBar; }
    QString intervalCountdown() const;
    QString totalCountdown() const;
    QVariantList currentEvents() const;
    QVariantList nextEvents() const;
    bool isPlaying() const { return state_.isPlaying; }
    bool isStarting() const { return state_.isStarting; }
    bool canExit() const { return !state_.isPlaying && !state_.isStarting && !state_.isTransitioning; }
    QString playLabel() const;
    QString spaceHint() const;
    QString exitTooltip() const;
    bool showsSetlistBar() const { return contextKind_ == QStringLiteral("setlist"); }
    bool setlistBarBusy() const { return state_.isPlaying || state_.isTransitioning; }

    // The swipe-up dismiss's rule (SwipeDismissPolicy), for the mobile view.
    Q_INVOKABLE double swipeOffset(double offset, double change) const {
        return SwipeDismissPolicy::dragOffset(offset, change);
    }
    Q_INVOKABLE bool swipeCloses(double offset, double height, double velocity) const {
        return SwipeDismissPolicy::closes(offset, height, velocity);
    }

    // "<label>: <mm>:<ss>", minutes at least two digits.
    static QString countdownText(const QString& label, int seconds);

signals:
    void controllerChanged();
    void contextKindChanged();
    void desktopChanged();
    void headerChanged();
    void songInfoChanged();
    void meterChanged();
    void statusChanged();
    void middleChanged();
    void bpmChanged();
    void countdownsChanged();
    void eventsChanged();
    void playbackChanged();
    // The first pulse of a beat: the tempo display pulses; a beat above 0 lights its dot.
    void beatPulse(int beatIndex, const QString& accentLevel);

private:
    QPointer<LiveScreenController> controller_;
    QMetaObject::Connection follow_;
    LiveScreenState state_;
    QString contextKind_ = QStringLiteral("metronome");
    bool desktop_ = true;
    bool seenAny_ = false;
};

}  // namespace orvanta
