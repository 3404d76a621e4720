#pragma once

#include "features/cue_editing/cue_editor.h"
#include "features/setlists/transition_step_dialog_state.h"
#include "features/setlists/transition_step_form_validator.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

class IAudioEngine;
class LinkedAudioFileStorage;
class LinkedAudioImportService;
class LinkedAudioPicker;

// The transition step dialog's logic: its fields, and for an audio step the cue part (voice list,
// custom-file pick, the two previews; CueEditor). It stores nothing: Save hands back the built step.
// At close it deletes every copy it imported that its result does not name (all of them on Cancel),
// so no copy is left behind.
class TransitionStepDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY stateChanged)
    Q_PROPERTY(int cueTypeIndex READ cueTypeIndex NOTIFY stateChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY stateChanged)
    Q_PROPERTY(QString pauseMinutesText READ pauseMinutesText NOTIFY stateChanged)
    Q_PROPERTY(QString pauseSecondsText READ pauseSecondsText NOTIFY stateChanged)
    Q_PROPERTY(QString voiceText READ voiceText NOTIFY stateChanged)
    Q_PROPERTY(QString customFilePath READ customFilePath NOTIFY stateChanged)
    Q_PROPERTY(QString customFileDisplayName READ customFileDisplayName NOTIFY stateChanged)
    Q_PROPERTY(bool customFileMissing READ customFileMissing NOTIFY stateChanged)
    Q_PROPERTY(int voiceIndex READ voiceIndex NOTIFY stateChanged)
    Q_PROPERTY(QStringList voiceLabels READ voiceLabels NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingVoices READ isLoadingVoices NOTIFY stateChanged)
    Q_PROPERTY(QString voiceStatusMessage READ voiceStatusMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isPreviewingVoice READ isPreviewingVoice NOTIFY stateChanged)
    Q_PROPERTY(bool isPreviewingCustomFile READ isPreviewingCustomFile NOTIFY stateChanged)
    Q_PROPERTY(bool voicePreviewEnabled READ voicePreviewEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString valueError READ valueError NOTIFY stateChanged)
    Q_PROPERTY(QString pauseMinutesError READ pauseMinutesError NOTIFY stateChanged)
    Q_PROPERTY(QString pauseSecondsError READ pauseSecondsError NOTIFY stateChanged)
    Q_PROPERTY(QString voiceTextError READ voiceTextError NOTIFY stateChanged)
    Q_PROPERTY(QStringList typeLabels READ typeLabels CONSTANT)
    Q_PROPERTY(QStringList cueTypeLabels READ cueTypeLabels CONSTANT)

public:
    struct Services {
        IAudioEngine& engine;
        LinkedAudioPicker& picker;
        LinkedAudioImportService& importer;
        LinkedAudioFileStorage& storage;
        double previewVolume = 1.0;  // the mixer's cue volume factor when the dialog opened
        TransitionStepFormValidator::StepFactory createStep;  // used when adding
    };

    TransitionStepDialogModel(Services services, std::optional<SetlistTransitionStep> initialStep,
                              QObject* parent = nullptr);
    // A dialog never finished counts as cancelled.
    ~TransitionStepDialogModel() override;

    const TransitionStepDialogState& state() const { return state_; }
    const CueEditorState& cueState() const { return cue_.state(); }
    bool closed() const { return closed_; }

    bool editing() const { return initial_.has_value(); }
    int typeIndex() const { return static_cast<int>(state_.type); }
    int cueTypeIndex() const { return static_cast<int>(state_.audioCueType); }
    QString valueText() const { return state_.valueText; }
    QString pauseMinutesText() const { return state_.pauseMinutesText; }
    QString pauseSecondsText() const { return state_.pauseSecondsText; }
    QString voiceText() const { return cueState().voiceText; }
    QString customFilePath() const { return cueState().customFilePath; }
    QString customFileDisplayName() const { return cueState().customFileDisplayName; }
    bool customFileMissing() const { return TransitionStepFormValidator::customFileMissing(state_, cueState()); }
    // 0 is "Default", then the loaded voices in the engine's order.
    int voiceIndex() const { return cueState().voiceIndex(); }
    QStringList voiceLabels() const { return cueState().voiceLabels(); }
    bool isLoadingVoices() const { return cueState().isLoadingVoices; }
    QString voiceStatusMessage() const { return cueState().voiceStatusMessage.value_or(QString()); }
    bool isPreviewingVoice() const { return cueState().isPreviewingVoice; }
    bool isPreviewingCustomFile() const { return cueState().isPreviewingCustomFile; }
    bool voicePreviewEnabled() const {
        return !cueState().voiceText.trimmed().isEmpty() && !cueState().voiceStatusMessage;
    }
    QString valueError() const { return state_.errors.value.value_or(QString()); }
    QString pauseMinutesError() const { return state_.errors.pauseMinutes.value_or(QString()); }
    QString pauseSecondsError() const { return state_.errors.pauseSeconds.value_or(QString()); }
    QString voiceTextError() const { return state_.errors.voiceText.value_or(QString()); }
    static QStringList typeLabels();
    static QStringList cueTypeLabels();

    // Starts loading the voices (every time a dialog opens, whatever the step's type).
    Q_INVOKABLE void start();
    // "Manual wait" and "Audio cue" also set the count-in text to "0".
    Q_INVOKABLE void chooseType(int index);
    Q_INVOKABLE void chooseCueType(int index);
    Q_INVOKABLE void setValueText(const QString& text);
    Q_INVOKABLE void setPauseMinutesText(const QString& text);
    Q_INVOKABLE void setPauseSecondsText(const QString& text);
    Q_INVOKABLE void setVoiceText(const QString& text);
    Q_INVOKABLE void chooseVoice(int index);
    Q_INVOKABLE void pickCustomFile();
    Q_INVOKABLE void previewVoice();
    Q_INVOKABLE void stopVoicePreview();
    Q_INVOKABLE void previewCustomFile();
    Q_INVOKABLE void stopCustomFilePreview();
    // The built step (a SetlistTransitionStep in a QVariant), after which the dialog is closed;
    // an invalid QVariant while a field fails (the messages are then in the state).
    Q_INVOKABLE QVariant submit();
    Q_INVOKABLE void cancel();

    // The same work for C++ callers, awaitable.
    QCoro::Task<void> loadAvailableVoices();
    QCoro::Task<void> pickCustomFileNow();
    QCoro::Task<void> previewVoiceNow();
    QCoro::Task<void> previewCustomFileNow();
    std::optional<SetlistTransitionStep> submitStep();

signals:
    void stateChanged();
    // A short message to show for 4 s ("Voice preview failed. TTS is not available.").
    void transientMessage(const QString& text);

private:
    void replace(TransitionStepDialogState next);
    template <typename Change>
    void change(Change&& change) {
        TransitionStepDialogState next = state_;
        change(next);
        replace(std::move(next));
    }
    // Closes the cue part, which deletes the copies this dialog imported except `kept`.
    void closeKeeping(const QString& kept);

    Services services_;
    std::optional<SetlistTransitionStep> initial_;
    TransitionStepDialogState state_;
    CueEditor cue_;
    bool closed_ = false;
};

}  // namespace orvanta
