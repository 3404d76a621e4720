#pragma once

#include "features/cue_editing/cue_editor_state.h"

#include <QObject>
#include <QString>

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

// The cue part of a dialog: voice text and voice list, the custom-file pick, the voice and file
// previews. Every copy it imports is listed; at close the copies the dialog's result does not name
// are deleted (all of them on Cancel), and a copy whose import ends after the close is deleted at
// once. It never deletes a file it did not import. Presses while a pick or a preview start runs are
// ignored, so two never overlap.
class CueEditor : public QObject {
    Q_OBJECT

public:
    struct Services {
        IAudioEngine& engine;
        LinkedAudioPicker& picker;
        LinkedAudioImportService& importer;
        LinkedAudioFileStorage& storage;
        double previewVolume = 1.0;  // the mixer's cue volume factor when the dialog opened
    };
    // Where the two dialogs differ.
    struct Behaviour {
        QString loggerName;
        // Shown instead of the voice chooser when the engine offers no voice; none: no text.
        std::optional<QString> noVoicesMessage;
        // The file preview plays at the cue's volume / 100 × previewVolume, else at previewVolume.
        bool previewFileAtCueVolume = false;
        // Closing while a preview flag is set asks the engine to stop, without waiting.
        bool stopPreviewOnClose = false;
    };

    CueEditor(Services services, Behaviour behaviour, const std::optional<AudioCue>& initialCue,
              QObject* parent = nullptr);
    // Never closed counts as cancelled.
    ~CueEditor() override;

    const CueEditorState& state() const { return state_; }
    bool closed() const { return closed_; }

    void setVoiceText(const QString& text);
    // 0 is "Default", then the loaded voices.
    void chooseVoice(int index);

    // Each starts its work without waiting for it.
    void startLoadingVoices();
    void pickCustomFile();
    void previewVoice();
    void stopVoicePreview();
    void previewCustomFile();
    void stopCustomFilePreview();

    // The same work, awaitable.
    QCoro::Task<void> loadAvailableVoices();
    QCoro::Task<void> pickCustomFileNow();
    QCoro::Task<void> previewVoiceNow();
    QCoro::Task<void> stopVoicePreviewNow();
    QCoro::Task<void> previewCustomFileNow();
    QCoro::Task<void> stopCustomFilePreviewNow();

    // Ends the dialog's cue work: deletes the copies imported here except `kept` (empty: all).
    // Whatever an awaited call brings back afterwards changes nothing. Gives `kept` when it is a
    // copy imported here.
    std::optional<QString> close(const QString& kept = {});

signals:
    void stateChanged();
    // A short message to show for 4 s ("Voice preview failed. TTS is not available.").
    void transientMessage(const QString& text);

private:
    template <typename Change>
    void change(Change&& change) {
        CueEditorState next = state_;
        change(next);
        if (next == state_) return;
        state_ = std::move(next);
        emit stateChanged();
    }

    Services services_;
    Behaviour behaviour_;
    CueEditorState state_;
    std::vector<QString> imported_;
    bool closed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
