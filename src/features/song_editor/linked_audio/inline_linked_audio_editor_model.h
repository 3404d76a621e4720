#pragma once

#include "features/song_editor/linked_audio/inline_linked_audio_editor_state.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

class IAudioEngine;
class LinkedAudioClipLoader;
class LinkedAudioPathRepairService;
class SongEditorItemTarget;
class UiScheduler;
class UiTimer;

// The inline editor of the song's backing file: the start offset (field, step buttons and the
// waveform strip), the preview from that offset and the live-mode switch. It saves nothing: each
// change goes to the form as a new LinkedAudioFile with one field changed. The file's path is
// repaired before the preload, the waveform load and each preview, and a repaired path is reported
// too. Work that ends after the editor is gone, or after its file changed, has no effect.
class InlineLinkedAudioEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString offsetText READ offsetText NOTIFY stateChanged)
    Q_PROPERTY(QString offsetError READ offsetError NOTIFY stateChanged)
    Q_PROPERTY(int offsetMillis READ offsetMillis NOTIFY stateChanged)
    Q_PROPERTY(bool playInLiveMode READ playInLiveMode NOTIFY stateChanged)
    Q_PROPERTY(QVariant waveform READ waveform NOTIFY stateChanged)
    Q_PROPERTY(bool hasWaveform READ hasWaveform NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingWaveform READ isLoadingWaveform NOTIFY stateChanged)
    Q_PROPERTY(QString waveformError READ waveformError NOTIFY stateChanged)
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY stateChanged)

public:
    struct Services {
        SongEditorItemTarget& target;  // reads the file, receives every change
        IAudioEngine& engine;
        LinkedAudioPathRepairService& repair;
        LinkedAudioClipLoader& clipLoader;
        UiScheduler& scheduler;                  // the preview's stop timer
        std::function<int()> songVolumePercent;  // the mixer's song volume at each preview
    };

    // Reads the file from the target; start() begins the preload and the waveform load.
    explicit InlineLinkedAudioEditorModel(Services services, QObject* parent = nullptr);
    // Cancels the stop timer and silences a running preview (not awaited).
    ~InlineLinkedAudioEditorModel() override;

    const InlineLinkedAudioEditorState& state() const { return state_; }
    const QString& songId() const { return songId_; }

    QString offsetText() const { return state_.offsetText; }
    QString offsetError() const { return state_.offsetError().value_or(QString()); }
    int offsetMillis() const { return state_.file.offsetMilliseconds; }
    bool playInLiveMode() const { return state_.file.playInLiveMode; }
    // A LinkedAudioWaveformData, invalid while none is loaded.
    QVariant waveform() const;
    bool hasWaveform() const { return state_.waveform.has_value(); }
    bool isLoadingWaveform() const { return state_.isLoadingWaveform; }
    QString waveformError() const { return state_.waveformError.value_or(QString()); }
    bool isPreviewing() const { return state_.isPreviewing; }

    Q_INVOKABLE void start();
    // The form's file changed (the section rebuilt): a new offset shows in the field, a new path
    // is preloaded and its waveform loaded. Another song needs another editor (songId()).
    Q_INVOKABLE void refresh();
    // Clamped to 0..the waveform's duration (999,999 while none is loaded), shown and reported.
    Q_INVOKABLE void setOffsetMilliseconds(double value);
    // The field's text; one that reads as a whole number is applied at once.
    Q_INVOKABLE void setOffsetText(const QString& text);
    // The field's number (0 when it is none) plus delta.
    Q_INVOKABLE void adjustOffset(int delta);
    Q_INVOKABLE void setPlayInLiveMode(bool on);
    // Preview from the offset, or stop the running one. Ignored while a preview is starting.
    Q_INVOKABLE void togglePreview();

    // The same work, awaitable.
    QCoro::Task<void> preloadNow();
    QCoro::Task<void> loadWaveformNow();
    QCoro::Task<void> togglePreviewNow();

signals:
    void stateChanged();
    // "Could not preview linked audio: <error>", for a short message.
    void transientMessage(const QString& text);

private:
    void replace(InlineLinkedAudioEditorState next);
    template <typename Change>
    void change(Change&& change) {
        InlineLinkedAudioEditorState next = state_;
        change(next);
        replace(std::move(next));
    }
    // Hands the file to the form when it differs from the one reported last.
    void report(const LinkedAudioFile& file);
    // The file with its path repaired; a repaired path is reported while the editor is shown.
    QCoro::Task<LinkedAudioFile> repaired();
    void scheduleStop(int offsetMillis);
    void cancelStopTimer();

    Services services_;
    InlineLinkedAudioEditorState state_;
    QString songId_;  // the song whose file this editor edits
    std::shared_ptr<UiTimer> stopTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
