#pragma once

#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/dialogs/tempo_change_dialog_state.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

// The tempo-change dialog's logic: bar, tempo and meter of one tempo change. It stores nothing:
// Save checks the bar and tempo fields and hands the change to `onSaved`; Cancel hands nothing.
// The song editor opens it with the song's bars, an alternative ending with the ending's (its
// length as the maximum, its tempo and meter at the bar as defaults).
class TempoChangeDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString barIndexText READ barIndexText NOTIFY stateChanged)
    Q_PROPERTY(int bpm READ bpm NOTIFY stateChanged)
    Q_PROPERTY(QString bpmText READ bpmText NOTIFY stateChanged)
    Q_PROPERTY(int beatsPerBar READ beatsPerBar NOTIFY stateChanged)
    Q_PROPERTY(int beatUnit READ beatUnit NOTIFY stateChanged)
    Q_PROPERTY(QString barIndexError READ barIndexError NOTIFY stateChanged)
    Q_PROPERTY(QString bpmError READ bpmError NOTIFY stateChanged)

public:
    using Factory = std::function<SongTempoChange(const SongEditorController::TempoChangeArgs&)>;

    // Fixed while the dialog is open.
    struct Inputs {
        std::optional<SongTempoChange> initialValue;  // absent when adding
        int defaultBpm = 120;                         // the defaults serve a new change only
        int defaultBeatsPerBar = 4;
        int defaultBeatUnit = 4;
        int maximumBarIndex = 1;
        Factory createTempoChange;                          // a new change with a fresh id
        std::function<void(const SongTempoChange&)> onSaved;  // may be empty
    };

    explicit TempoChangeDialogModel(Inputs inputs, QObject* parent = nullptr);

    const TempoChangeDialogState& state() const { return state_; }
    const Inputs& inputs() const { return inputs_; }
    bool closed() const { return closed_; }

    bool editing() const { return inputs_.initialValue.has_value(); }
    QString title() const;
    QString barIndexText() const { return state_.barIndexText; }
    int bpm() const { return state_.bpm; }
    QString bpmText() const { return state_.bpmText; }
    int beatsPerBar() const { return state_.beatsPerBar; }
    int beatUnit() const { return state_.beatUnit; }
    QString barIndexError() const { return state_.barIndexError.value_or(QString()); }
    QString bpmError() const { return state_.bpmError.value_or(QString()); }

    Q_INVOKABLE void setBarIndexText(const QString& text);
    // A typed tempo text: a whole number within 20..320 becomes the tempo; any other text leaves it.
    Q_INVOKABLE void setBpmText(const QString& text);
    // A tempo the tempo control reported (step button, slider or field): it becomes the tempo and
    // is written into the field.
    Q_INVOKABLE void setBpm(int bpm);
    Q_INVOKABLE void setBeatsPerBar(int value);
    Q_INVOKABLE void setBeatUnit(int value);
    // Checks the fields; true when the change was handed on and the dialog is closed.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void cancel();

    // The change Save gives (the dialog is then closed), none while a field fails.
    std::optional<SongTempoChange> submitChange();

signals:
    void stateChanged();

private:
    void replace(TempoChangeDialogState next);

    Inputs inputs_;
    TempoChangeDialogState state_;
    bool closed_ = false;
};

}  // namespace orvanta
