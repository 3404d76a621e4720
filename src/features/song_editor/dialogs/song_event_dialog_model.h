#pragma once

#include "features/cue_editing/cue_editor.h"
#include "features/song_editor/dialogs/song_event_dialog_state.h"
#include "features/song_editor/dialogs/song_event_form_validator.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

class IAudioEngine;
class LinkedAudioFileStorage;
class LinkedAudioImportService;
class LinkedAudioPicker;

// The song event dialog's logic: bar, label, bars before, the cue type and the cue part (voice
// list, custom-file pick, the two previews; CueEditor). It stores nothing: Save hands the built
// event to `onSaved` and closes. At close it deletes every copy it imported that its result does
// not name (all of them on Cancel) and stops a preview that is still starting or speaking.
class SongEventDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int maximumBarIndex READ maximumBarIndex CONSTANT)
    Q_PROPERTY(QString barIndexText READ barIndexText NOTIFY stateChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY stateChanged)
    Q_PROPERTY(QString barsBeforeText READ barsBeforeText NOTIFY stateChanged)
    Q_PROPERTY(int cueTypeIndex READ cueTypeIndex NOTIFY stateChanged)
    Q_PROPERTY(bool isVoiceCue READ isVoiceCue NOTIFY stateChanged)
    Q_PROPERTY(bool isCustomFileCue READ isCustomFileCue NOTIFY stateChanged)
    Q_PROPERTY(QString voiceText READ voiceText NOTIFY stateChanged)
    Q_PROPERTY(QStringList voiceLabels READ voiceLabels NOTIFY stateChanged)
    Q_PROPERTY(int voiceIndex READ voiceIndex NOTIFY stateChanged)
    Q_PROPERTY(bool voiceMenuShown READ voiceMenuShown NOTIFY stateChanged)
    Q_PROPERTY(QString voiceStatusMessage READ voiceStatusMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isPreviewingVoice READ isPreviewingVoice NOTIFY stateChanged)
    Q_PROPERTY(bool voicePreviewEnabled READ voicePreviewEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString customFilePath READ customFilePath NOTIFY stateChanged)
    Q_PROPERTY(QString customFileDisplayName READ customFileDisplayName NOTIFY stateChanged)
    Q_PROPERTY(bool customFileMissing READ customFileMissing NOTIFY stateChanged)
    Q_PROPERTY(bool isPreviewingCustomFile READ isPreviewingCustomFile NOTIFY stateChanged)
    Q_PROPERTY(bool isPicking READ isPicking NOTIFY stateChanged)
    Q_PROPERTY(QString barIndexError READ barIndexError NOTIFY stateChanged)
    Q_PROPERTY(QString labelError READ labelError NOTIFY stateChanged)
    Q_PROPERTY(QString barsBeforeError READ barsBeforeError NOTIFY stateChanged)
    Q_PROPERTY(QString voiceTextError READ voiceTextError NOTIFY stateChanged)
    Q_PROPERTY(QStringList cueTypeLabels READ cueTypeLabels CONSTANT)

public:
    struct Services {
        IAudioEngine& engine;
        LinkedAudioPicker& picker;
        LinkedAudioImportService& importer;
        LinkedAudioFileStorage& storage;
        double previewVolume = 1.0;  // the mixer's cue volume factor when the dialog opened
        int maximumBarIndex = 1;     // the song's end bar, or an ending's length
        SongEventFormValidator::EventFactory createSongEvent;  // used when adding
        std::function<void(const SongEvent&)> onSaved;          // receives the result of Save
    };

    SongEventDialogModel(Services services, std::optional<SongEvent> initialValue, QObject* parent = nullptr);
    // A dialog never finished counts as cancelled.
    ~SongEventDialogModel() override;

    const SongEventDialogState& state() const { return state_; }
    const CueEditorState& cueState() const { return cue_.state(); }
    bool closed() const { return closed_; }
    // After Save: the copy this dialog imported that the result names (an opener that can still be
    // cancelled, like the loop dialog, deletes it then).
    std::optional<QString> keptImportedCopy() const { return keptImportedCopy_; }

    bool editing() const { return initial_.has_value(); }
    QString title() const;
    int maximumBarIndex() const { return services_.maximumBarIndex; }
    QString barIndexText() const { return state_.barIndexText; }
    QString labelText() const { return state_.labelText; }
    QString barsBeforeText() const { return state_.barsBeforeText; }
    // 0 is "None", then the cue types in their order.
    int cueTypeIndex() const;
    bool isVoiceCue() const { return state_.isVoiceCue(); }
    bool isCustomFileCue() const { return state_.isCustomFileCue(); }
    QString voiceText() const { return cueState().voiceText; }
    QStringList voiceLabels() const { return cueState().voiceLabels(); }
    int voiceIndex() const { return cueState().voiceIndex(); }
    // The "Voice" menu: voices loaded and no status message.
    bool voiceMenuShown() const { return !cueState().voiceStatusMessage && !cueState().availableVoices.empty(); }
    QString voiceStatusMessage() const { return cueState().voiceStatusMessage.value_or(QString()); }
    bool isPreviewingVoice() const { return cueState().isPreviewingVoice; }
    bool voicePreviewEnabled() const { return !cueState().voiceText.trimmed().isEmpty(); }
    QString customFilePath() const { return cueState().customFilePath; }
    QString customFileDisplayName() const { return cueState().customFileDisplayName; }
    bool customFileMissing() const { return SongEventFormValidator::customFileMissing(state_, cueState()); }
    bool isPreviewingCustomFile() const { return cueState().isPreviewingCustomFile; }
    bool isPicking() const { return cueState().isPicking; }
    QString barIndexError() const { return state_.errors.barIndex.value_or(QString()); }
    QString labelError() const { return state_.errors.label.value_or(QString()); }
    QString barsBeforeError() const { return state_.errors.barsBefore.value_or(QString()); }
    QString voiceTextError() const { return state_.errors.voiceText.value_or(QString()); }
    static QStringList cueTypeLabels();

    // Starts loading the voices without waiting for them.
    Q_INVOKABLE void start();
    Q_INVOKABLE void setBarIndexText(const QString& text);
    Q_INVOKABLE void setLabelText(const QString& text);
    Q_INVOKABLE void setBarsBeforeText(const QString& text);
    Q_INVOKABLE void chooseCueType(int index);
    Q_INVOKABLE void setVoiceText(const QString& text);
    Q_INVOKABLE void chooseVoice(int index);
    Q_INVOKABLE void pickCustomFile();
    Q_INVOKABLE void previewVoice();
    Q_INVOKABLE void stopVoicePreview();
    Q_INVOKABLE void previewCustomFile();
    Q_INVOKABLE void stopCustomFilePreview();
    // True when the event was built and handed to onSaved (the dialog is then closed); false while
    // a field fails (the messages are then in the state) or a custom-file cue has no file.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void cancel();

    // The same work for C++ callers, awaitable.
    QCoro::Task<void> loadAvailableVoices();
    QCoro::Task<void> pickCustomFileNow();
    QCoro::Task<void> previewVoiceNow();
    QCoro::Task<void> stopVoicePreviewNow();
    QCoro::Task<void> previewCustomFileNow();
    QCoro::Task<void> stopCustomFilePreviewNow();
    std::optional<SongEvent> saveEvent();

signals:
    void stateChanged();
    // A short message to show for 4 s ("Voice preview failed. TTS is not available.").
    void transientMessage(const QString& text);

private:
    template <typename Change>
    void change(Change&& change) {
        SongEventDialogState next = state_;
        change(next);
        if (next == state_) return;
        state_ = std::move(next);
        emit stateChanged();
    }

    Services services_;
    std::optional<SongEvent> initial_;
    SongEventDialogState state_;
    CueEditor cue_;
    std::optional<QString> keptImportedCopy_;
    bool closed_ = false;
};

}  // namespace orvanta
