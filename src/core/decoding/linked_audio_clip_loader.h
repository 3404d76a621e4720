#pragma once

#include "core/async/cancellation_token.h"
#include "core/domain/export_audio_clip.h"
#include "core/domain/linked_audio_file.h"

#include <QCoro/QCoroTask>

namespace orvanta {

// Loads a song's linked audio file as a clip. Only the record's file path is used; offset and
// volume are the callers' business. Called on the UI loop; the work runs elsewhere.
class LinkedAudioClipLoader {
public:
    virtual ~LinkedAudioClipLoader() = default;
    virtual QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) = 0;

    // The same, ending with CancelledError soon after the token is cancelled. Loaders whose work
    // is long override it; by default the token is looked at before and after the load.
    virtual QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file, CancellationToken cancellation);
};

}  // namespace orvanta
