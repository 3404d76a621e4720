#pragma once

#include "features/song_editor/dialogs/beat_pattern_dialog_state.h"
#include "features/song_editor/song_editor_controller.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace orvanta {

// The beat-pattern dialog's logic: bar, optional loop pass, subdivision and one accent per beat,
// the accents following the beats in force at the typed bar. It stores nothing: Save checks the
// bar and pass fields and hands the pattern to `onSaved`; Cancel hands nothing. The song editor
// opens it with the song's bars, an alternative ending with the ending's (its length as the
// maximum, its tempo and meter for the beats).
class BeatPatternDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString barIndexText READ barIndexText NOTIFY stateChanged)
    Q_PROPERTY(QString repeatPassText READ repeatPassText NOTIFY stateChanged)
    Q_PROPERTY(int subdivisionIndex READ subdivisionIndex NOTIFY stateChanged)
    Q_PROPERTY(QStringList subdivisionLabels READ subdivisionLabels CONSTANT)
    // Per beat: {label: "Beat 1: H", selected: true} (selected unless mute).
    Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
    Q_PROPERTY(QString barIndexError READ barIndexError NOTIFY stateChanged)
    Q_PROPERTY(QString repeatPassError READ repeatPassError NOTIFY stateChanged)

public:
    using Factory = std::function<SongBarBeatPattern(const SongEditorController::BeatPatternArgs&)>;

    // Fixed while the dialog is open.
    struct Inputs {
        std::optional<SongBarBeatPattern> initialValue;  // absent when adding
        int maximumBarIndex = 1;
        Factory createBeatPattern;                 // a new pattern with a fresh id
        std::function<int(int)> beatsPerBarAtBar;  // asked anew at every bar change
        std::function<void(const SongBarBeatPattern&)> onSaved;  // may be empty
    };

    explicit BeatPatternDialogModel(Inputs inputs, QObject* parent = nullptr);

    const BeatPatternDialogState& state() const { return state_; }
    const Inputs& inputs() const { return inputs_; }
    bool closed() const { return closed_; }

    bool editing() const { return inputs_.initialValue.has_value(); }
    QString title() const;
    QString barIndexText() const { return state_.barIndexText; }
    QString repeatPassText() const { return state_.repeatPassText; }
    int subdivisionIndex() const { return static_cast<int>(state_.subdivision); }
    static QStringList subdivisionLabels();
    QVariantList chips() const;
    // "Beat <n>: <H|N|L|M>" for each beat.
    QStringList chipLabels() const;
    QString barIndexError() const { return state_.barIndexError.value_or(QString()); }
    QString repeatPassError() const { return state_.repeatPassError.value_or(QString()); }

    // Every edit, intermediate texts too: the accents follow the beats at the typed bar (at the
    // first bar of the dialog while the text is not a whole number).
    Q_INVOKABLE void setBarIndexText(const QString& text);
    Q_INVOKABLE void setRepeatPassText(const QString& text);
    Q_INVOKABLE void chooseSubdivision(int index);
    Q_INVOKABLE void cycleAccent(int position);
    // Checks the fields; true when the pattern was handed on and the dialog is closed.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void cancel();

    // The pattern Save gives (the dialog is then closed), none while a field fails.
    std::optional<SongBarBeatPattern> submitPattern();

signals:
    void stateChanged();

private:
    void replace(BeatPatternDialogState next);
    // The edited pattern's bar, 1 when adding.
    int initialBarIndex() const { return inputs_.initialValue ? inputs_.initialValue->barIndex : 1; }
    int beatsAt(int bar) const;

    Inputs inputs_;
    BeatPatternDialogState state_;
    bool closed_ = false;
};

}  // namespace orvanta
