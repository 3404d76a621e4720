#pragma once

#include "features/song_editor/song_editor_form_state.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

class SongDetailsWatch;
class SongEditorController;
class SongEditorSaves;
class SongEditorSaveRun;
class UiScheduler;
class UiTimer;

// The song editor's form for one song id: the watched stored song, the form's fields as edited
// (SongEditorFormState) and the auto-save that stores them 500 ms after the last change, then
// rebuilds the song's beatmap and deletes the files the change left unused. QML binds to the
// properties and forwards edits; dialogs and item operations reach the form through its
// SongEditorItemTarget side (SongEditorFormModel::itemTarget).
//
// A newer version of the shown song is merged: fields still as last read or saved take the new
// value, fields edited since keep theirs. Giving the form another song id stores a pending change
// of the previous song first (with the checks of the save when the form goes); the new song is read
// at once when its data is at hand, else the form waits in Loading. Destroying the form with a
// change pending stores it the same way. Logger "SongEditorForm".
class SongEditorFormModel : public QObject, public SongEditorItemTarget {
    Q_OBJECT
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The status as text for QML: "loading", "ready", "notFound", "error".
    Q_PROPERTY(QString statusName READ statusName NOTIFY statusChanged)
    // "Error: <error>" while status is Error.
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(bool mobile READ mobile NOTIFY statusChanged)

    // The four text fields (writing one is the user's edit and schedules an auto-save).
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY fieldsChanged)
    Q_PROPERTY(QString startBpmText READ startBpmText WRITE setStartBpmText NOTIFY fieldsChanged)
    Q_PROPERTY(QString countInBarsText READ countInBarsText WRITE setCountInBarsText NOTIFY fieldsChanged)
    Q_PROPERTY(QString endBarText READ endBarText WRITE setEndBarText NOTIFY fieldsChanged)
    Q_PROPERTY(int startBpm READ startBpm WRITE setStartBpm NOTIFY fieldsChanged)
    Q_PROPERTY(int beatsPerBar READ beatsPerBar WRITE setBeatsPerBar NOTIFY fieldsChanged)
    Q_PROPERTY(int beatUnit READ beatUnit WRITE setBeatUnit NOTIFY fieldsChanged)
    Q_PROPERTY(bool countInEnabled READ countInEnabled WRITE setCountInEnabled NOTIFY fieldsChanged)

    // Messages under the fields ("" when none), set each time the fields are checked.
    Q_PROPERTY(QString titleError READ titleError NOTIFY errorsChanged)
    Q_PROPERTY(QString startBpmError READ startBpmError NOTIFY errorsChanged)
    Q_PROPERTY(QString countInBarsError READ countInBarsError NOTIFY errorsChanged)
    Q_PROPERTY(QString endBarError READ endBarError NOTIFY errorsChanged)

    // "Save failed: <error text>" until the next successful save, else "".
    Q_PROPERTY(QString saveErrorText READ saveErrorText NOTIFY saveStateChanged)
    Q_PROPERTY(bool isRegenerating READ isRegenerating NOTIFY saveStateChanged)
    Q_PROPERTY(bool isOpeningLive READ isOpeningLive NOTIFY saveStateChanged)

    // The sections' rows, sorted by bar (loops by start bar): each a map {id, title, subtitle}.
    Q_PROPERTY(QVariantList loopRows READ loopRows NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList songEventRows READ songEventRows NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList beatPatternRows READ beatPatternRows NOTIFY itemsChanged)
    Q_PROPERTY(int tempoChangeCount READ tempoChangeCount NOTIFY itemsChanged)
    Q_PROPERTY(bool hasBeatPatterns READ hasBeatPatterns NOTIFY itemsChanged)
    Q_PROPERTY(bool hasLinkedAudio READ hasLinkedAudio NOTIFY itemsChanged)
    Q_PROPERTY(QString linkedAudioDisplayName READ linkedAudioDisplayName NOTIFY itemsChanged)
    // "Offset <ms>ms · Live playback Enabled|Disabled", "" without a file.
    Q_PROPERTY(QString linkedAudioSummary READ linkedAudioSummary NOTIFY itemsChanged)

    // The largest bar a dialog may ask for (see SongEditorItemTarget).
    Q_PROPERTY(int maximumBarIndex READ maximumBarIndex NOTIFY draftChanged)

public:
    enum class Status { Loading, Ready, NotFound, Error };
    Q_ENUM(Status)

    explicit SongEditorFormModel(QObject* parent = nullptr);
    ~SongEditorFormModel() override;

    // The registry to read from; QML's form type attaches the engine's own.
    void attach(Registry& registry);

    // The item target of a form object handed over from QML (null for anything else).
    static SongEditorItemTarget* itemTarget(QObject* form);

    QString songId() const { return songId_; }
    void setSongId(const QString& id);
    Status status() const;
    QString statusName() const;
    QString errorText() const;
    bool mobile() const;

    // The song as last delivered (none while none is shown).
    const std::optional<Song>& song() const { return song_; }
    const SongEditorFormState& state() const { return state_; }
    // Paths the next successful save deletes.
    QStringList pendingFileDeletions() const { return pendingDeletions_; }
    // Whether the 500 ms debounce is running.
    bool autoSavePending() const { return autoSaveTimer_ != nullptr; }

    QString titleText() const { return state_.titleText; }
    void setTitleText(const QString& text);
    QString startBpmText() const { return state_.startBpmText; }
    // The BPM entry's text; a whole number within 20..320 is reported as the tempo at once.
    void setStartBpmText(const QString& text);
    QString countInBarsText() const { return state_.countInBarsText; }
    void setCountInBarsText(const QString& text);
    QString endBarText() const { return state_.endBarText; }
    void setEndBarText(const QString& text);
    // A tempo from the tempo section (slider, buttons, entry): taken when it differs, with the
    // entry text set to it. Clamped into 20..320.
    Q_INVOKABLE void setStartBpm(int bpm);
    void setBeatsPerBar(int value);
    void setBeatUnit(int value);
    bool countInEnabled() const { return state_.countInEnabled; }
    // On with a Count-in bars text that is no whole number of at least 1: the text becomes "2".
    void setCountInEnabled(bool enabled);

    QString titleError() const { return state_.errors.title.value_or(QString()); }
    QString startBpmError() const { return state_.errors.startBpm.value_or(QString()); }
    QString countInBarsError() const { return state_.errors.countInBars.value_or(QString()); }
    QString endBarError() const { return state_.errors.endBar.value_or(QString()); }
    QString saveErrorText() const { return state_.saveErrorText; }
    bool isRegenerating() const { return state_.isRegenerating; }
    bool isOpeningLive() const { return state_.isOpeningLive; }

    QVariantList loopRows() const { return loopRows_; }
    QVariantList songEventRows() const { return songEventRows_; }
    QVariantList beatPatternRows() const { return beatPatternRows_; }
    int tempoChangeCount() const { return static_cast<int>(state_.tempoChanges.size()); }
    bool hasBeatPatterns() const { return !state_.beatPatterns.empty(); }
    bool hasLinkedAudio() const { return state_.linkedAudio.has_value(); }
    QString linkedAudioDisplayName() const;
    QString linkedAudioSummary() const;

    // Checks every field, shows the messages, and tells whether all passed.
    Q_INVOKABLE bool checkFields();
    // The shared whole-number check: the message, or "" when the text passes (maximum < minimum:
    // none).
    Q_INVOKABLE QString validateIntField(const QString& value, const QString& label, int minimum,
                                         int maximum = -1) const;
    // Count-in bars: "" while count-in is off; the minimum is raised to 1.
    Q_INVOKABLE QString validateCountInBarsField(const QString& value, const QString& label, int minimum) const;

    // Delete operations of the sections' menus (no confirmation; an unknown id changes nothing).
    Q_INVOKABLE void deleteTempoChange(const QString& id);
    Q_INVOKABLE void deleteLoop(const QString& id);
    Q_INVOKABLE void deleteSongEvent(const QString& id);
    Q_INVOKABLE void deleteBeatPattern(const QString& id);

    // Stores what is pending and rebuilds the beatmap; reports through messageShown.
    Q_INVOKABLE void regenerateBeatmap();
    // Mobile: stores what is pending, reloads the song, sets the live view to it and asks for the
    // route "/songs/<id>/live" (liveRouteRequested). isOpeningLive while it runs.
    Q_INVOKABLE void openLive();
    // Publishes the shown song as the active editor song again, after the current build: for a
    // page that stayed alive while its tab was left (leaving clears it).
    Q_INVOKABLE void publishActiveSong();

    // Runs the auto-save now (cancelling the debounce) and waits for the form's last save.
    QCoro::Task<void> flushAutoSave();

    // SongEditorItemTarget
    Song draftSong() const override;
    Q_INVOKABLE int maximumBarIndex() const override;
    Q_INVOKABLE int beatsPerBarAtSongBar(int bar) const override;
    int startBpm() const override { return state_.startBpm; }
    int beatsPerBar() const override { return state_.beatsPerBar; }
    int beatUnit() const override { return state_.beatUnit; }
    std::vector<SongTempoChange> tempoChanges() const override { return state_.tempoChanges; }
    std::vector<SongLoop> loops() const override { return state_.loops; }
    std::vector<SongEvent> songEvents() const override { return state_.songEvents; }
    std::vector<SongBarBeatPattern> beatPatterns() const override { return state_.beatPatterns; }
    std::optional<LinkedAudioFile> linkedAudio() const override { return state_.linkedAudio; }
    void replaceTempoChanges(std::vector<SongTempoChange> items) override;
    void replaceLoops(std::vector<SongLoop> items) override;
    void replaceSongEvents(std::vector<SongEvent> items) override;
    void replaceBeatPatterns(std::vector<SongBarBeatPattern> items) override;
    void replaceLinkedAudio(std::optional<LinkedAudioFile> file) override;
    void queueFileDeletion(const QString& storedPath) override;
    Registry& registry() const override;

signals:
    void songIdChanged();
    void statusChanged();
    void fieldsChanged();
    void errorsChanged();
    void saveStateChanged();
    void itemsChanged();
    // The draft song's inputs changed (end bar, meter, tempo, lists): the tempo map and the
    // expanded accent preview rebuild.
    void draftChanged();
    // A transient message for 4 s ("Beatmap regenerated", ...).
    void messageShown(const QString& text);
    // The live view is set to the song: the router goes there.
    void liveRouteRequested(const QString& route);

private:
    void rewatch();
    void delivered();
    void readSong(const Song& song);
    void leaveSong();
    // Replaces the state, telling QML what changed.
    void setState(SongEditorFormState next);
    // A change of the user's (or of an item operation): replaces the state and schedules a save.
    void edited(SongEditorFormState next);
    template <typename Value>
    void editField(Value SongEditorFormState::*field, Value value) {
        SongEditorFormState next = state_;
        next.*field = std::move(value);
        edited(std::move(next));
    }
    // Drops the item with that id from one of the lists; an unknown id changes nothing.
    template <typename Item>
    void deleteItem(std::vector<Item> SongEditorFormState::*list, const QString& id) {
        SongEditorFormState next = state_;
        if (std::erase_if(next.*list, [&](const Item& item) { return item.id == id; }) > 0) edited(std::move(next));
    }
    void scheduleAutoSave();
    void cancelAutoSave();
    void autoSave();
    void persist(const QString& failureMessage);
    // With a change pending: stores it under the checks that stand in for the field checks.
    void saveOnLeave();
    void renamed(const QString& id, const QString& title);
    void deleted(const QString& id);
    void rebuildRows();
    QCoro::Task<void> regenerate();
    QCoro::Task<void> openLiveView();

    Registry* registry_ = nullptr;
    std::shared_ptr<UiScheduler> scheduler_;
    QString songId_;
    std::shared_ptr<SongDetailsWatch> watch_;
    std::optional<Song> song_;  // the base copy of saves: last delivered
    std::optional<Song> base_;  // the merge base: last read or saved
    bool songGone_ = false;     // deleted beside the editor: nothing more is stored
    bool disposing_ = false;
    SongEditorFormState state_;
    QStringList pendingDeletions_;
    std::shared_ptr<UiTimer> autoSaveTimer_;
    std::shared_ptr<SongEditorSaveRun> lastSave_;
    std::shared_ptr<SongEditorController> controller_;
    std::shared_ptr<SongEditorSaves> saves_;
    int flushToken_ = 0;
    int saveSequence_ = 0;    // numbers the form's saves in the order they start
    int failedSequence_ = 0;  // the newest save that failed
    QVariantList loopRows_;
    QVariantList songEventRows_;
    QVariantList beatPatternRows_;
};

}  // namespace orvanta
