#pragma once

#include "core/domain/song.h"
#include "features/song_editor/dialogs/alternative_ending_list_model.h"
#include "features/song_editor/dialogs/loop_dialog_state.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace orvanta {

class LinkedAudioFileStorage;
class SongEditorController;
class SongEditorItemTarget;

// The loop dialog's logic: bar range, repeat count and one alternative ending per pass with its
// tempo changes, events and beat patterns. The song, its highest bar and the loop being edited are
// read from the form when the dialog opens and stay fixed. Save checks the fields and hands the
// loop to the form (added at the end, or in place of the loop of the same id), after the cue files
// that ending edits replaced, in the order noted; Cancel hands nothing. At close every cue file
// copied in while the dialog was open that the result does not name is deleted (all of them on
// Cancel); files that the song named when the dialog opened are never deleted here.
class LoopDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString startBarText READ startBarText NOTIFY stateChanged)
    Q_PROPERTY(QString endBarText READ endBarText NOTIFY stateChanged)
    Q_PROPERTY(QString repeatCountText READ repeatCountText NOTIFY stateChanged)
    Q_PROPERTY(QString startBarError READ startBarError NOTIFY stateChanged)
    Q_PROPERTY(QString endBarError READ endBarError NOTIFY stateChanged)
    Q_PROPERTY(QString repeatCountError READ repeatCountError NOTIFY stateChanged)
    Q_PROPERTY(orvanta::AlternativeEndingListModel* passes READ passes CONSTANT)

public:
    struct Services {
        // The form that opened the dialog; null once it is gone.
        std::function<SongEditorItemTarget*()> target;
        const SongEditorController& controller;  // makes the new loop
        LinkedAudioFileStorage* storage = nullptr;  // deletes the orphaned copies
        LoopDialogState::NewId newId = {};         // ids of new endings; random ones when absent
    };

    // What a sub-dialog of an ending is opened with.
    struct EndingDialogInputs {
        int maximumBarIndex = 1;                  // the ending's length
        AlternativeEndingConfig defaults;         // tempo and meter at the item's bar (bar 1 when adding)
        std::function<int(int)> beatsPerBarAtBar;  // the ending's beats per bar at each bar asked for
    };

    LoopDialogModel(Services services, std::optional<SongLoop> initialValue, QObject* parent = nullptr);
    // A dialog never finished counts as cancelled.
    ~LoopDialogModel() override;

    const LoopDialogState& state() const { return state_; }
    const Song& song() const { return song_; }
    // The form that opened the dialog, null once it is gone; the factory of new items.
    SongEditorItemTarget* target() const { return services_.target ? services_.target() : nullptr; }
    const SongEditorController& controller() const { return services_.controller; }
    int maximumBarIndex() const { return maximumBarIndex_; }
    bool closed() const { return closed_; }

    bool editing() const { return initial_.has_value(); }
    QString title() const;
    QString startBarText() const { return state_.startBarText; }
    QString endBarText() const { return state_.endBarText; }
    QString repeatCountText() const { return state_.repeatCountText; }
    QString startBarError() const { return state_.errors.startBar.value_or(QString()); }
    QString endBarError() const { return state_.errors.endBar.value_or(QString()); }
    QString repeatCountError() const { return state_.errors.repeatCount.value_or(QString()); }
    AlternativeEndingListModel* passes() { return &passes_; }

    Q_INVOKABLE void setStartBarText(const QString& text);
    Q_INVOKABLE void setEndBarText(const QString& text);
    // Rebuilds the passes for a count of 1 .. 9999; any other text leaves them as they are.
    Q_INVOKABLE void setRepeatCountText(const QString& text);
    Q_INVOKABLE void setEndingEnabled(int pass, bool enabled);
    Q_INVOKABLE void setEndingLengthText(int pass, const QString& text);
    Q_INVOKABLE void deleteEndingTempoChange(int pass, const QString& itemId);
    Q_INVOKABLE void deleteEndingSongEvent(int pass, const QString& itemId);
    Q_INVOKABLE void deleteEndingBeatPattern(int pass, const QString& itemId);

    // The inputs of a sub-dialog for the pass's ending, worked out now; none when the pass has no
    // draft. `itemBar` is the edited item's bar, absent when adding.
    std::optional<EndingDialogInputs> endingDialogInputs(int pass, std::optional<int> itemBar) const;
    // Items edited in the ending's lists: absent when the pass or the item is not there.
    std::optional<SongTempoChange> endingTempoChange(int pass, const QString& itemId) const;
    std::optional<SongEvent> endingSongEvent(int pass, const QString& itemId) const;
    std::optional<SongBarBeatPattern> endingBeatPattern(int pass, const QString& itemId) const;

    // A sub-dialog's result for the pass: appended (`editedId` empty) or in place of every item
    // of that id, then the list is ordered by bar. Nothing happens once the dialog has closed or
    // when the pass has no draft. An event edit notes the cue file it replaced. `importedCopy` is
    // the cue file the event's dialog copied in for it: this dialog's to keep or delete at close,
    // deleted at once when the result comes too late to be taken (dialog closed, pass gone).
    void applyTempoChange(int pass, const QString& editedId, const SongTempoChange& result);
    void applySongEvent(int pass, const QString& editedId, const SongEvent& result,
                        const std::optional<QString>& importedCopy = std::nullopt);
    void applyBeatPattern(int pass, const QString& editedId, const SongBarBeatPattern& result);

    // Checks every field; true when the loop was handed to the form and the dialog is closed.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void cancel();
    // The loop Save hands on (the dialog is then closed); none while a field fails.
    std::optional<SongLoop> submitLoop();

    // Deletes a cue file copy no one names, later on the UI loop; a failure is only logged.
    static void deleteOrphanedCopy(LinkedAudioFileStorage& storage, const QString& path);

signals:
    void stateChanged();

private:
    void replace(LoopDialogState next);
    void changeDraft(int pass, const std::function<AlternativeEndingDraft(AlternativeEndingDraft)>& change);
    std::vector<AlternativeEndingRow> rows() const;
    // Deletes the copies brought in while open that `result` does not name.
    void closeKeeping(const std::optional<SongLoop>& result);

    Services services_;
    std::optional<SongLoop> initial_;
    Song song_;
    int maximumBarIndex_ = 1;
    LoopDialogState state_;
    AlternativeEndingListModel passes_;
    std::set<QString> knownFiles_;     // cue files the song named when the dialog opened
    std::vector<QString> copiedFiles_;  // cue files that event results brought in since
    bool closed_ = false;
};

}  // namespace orvanta
