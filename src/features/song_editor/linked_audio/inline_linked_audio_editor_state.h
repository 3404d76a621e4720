#pragma once

#include "core/domain/linked_audio_file.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"

#include <QString>

#include <optional>

namespace orvanta {

// What the inline linked-audio editor shows: the file as last reported to the form, the offset
// field's text, the waveform and the preview. Replaced whole on every change.
struct InlineLinkedAudioEditorState {
    // The offset limit while no waveform is loaded (none yet, or the file could not be read).
    static constexpr int kUnloadedOffsetLimit = 999999;

    LinkedAudioFile file;
    QString offsetText;
    std::optional<LinkedAudioWaveformData> waveform;  // only one of more than 0 ms
    QString waveformPath;                             // the path loaded or loading
    std::optional<QString> waveformError;
    bool isLoadingWaveform = false;
    bool isPreviewing = false;
    bool isStartingPreview = false;

    static InlineLinkedAudioEditorState start(const LinkedAudioFile& file);

    // The highest offset set-offset allows.
    int offsetLimit() const { return waveform ? waveform->durationMillis() : kUnloadedOffsetLimit; }
    // The field's check: "Offset", at least 0, at most the waveform's duration while one is loaded.
    std::optional<QString> offsetError() const;

    friend bool operator==(const InlineLinkedAudioEditorState& a, const InlineLinkedAudioEditorState& b) {
        const bool sameWaveform = a.waveform.has_value() == b.waveform.has_value() &&
                                  (!a.waveform || a.waveform->sameAs(*b.waveform));
        return sameWaveform && a.file == b.file && a.offsetText == b.offsetText && a.waveformPath == b.waveformPath &&
               a.waveformError == b.waveformError && a.isLoadingWaveform == b.isLoadingWaveform &&
               a.isPreviewing == b.isPreviewing && a.isStartingPreview == b.isStartingPreview;
    }
};

}  // namespace orvanta
