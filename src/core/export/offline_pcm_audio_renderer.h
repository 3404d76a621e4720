#pragma once

#include "core/async/cancellation_token.h"
#include "core/export/export_records.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>

namespace orvanta {

// Mixes every event of a project into one 44,100 Hz stereo float buffer. Stateless.
class OfflinePcmAudioRenderer {
public:
    // Frames of a duration: microseconds x 44,100 / 1,000,000, fraction dropped.
    static std::int64_t frameCountForDuration(std::chrono::microseconds duration);

    // Renders on a worker thread and resumes on the caller's loop.
    QCoro::Task<RenderedAudioBuffer> render(ResolvedExportProject project, CancellationToken cancellation = {}) const;

    // The mix itself, synchronously. Checks every clip's format first (ArgumentError on
    // "clip.sampleRate" / "clip.channelCount") and that the buffer fits in memory (StateError).
    // The buffer is mixed block by block, each block zeroed and mixed while it is in the cache;
    // a cancelled token stops it between blocks with CancelledError.
    static RenderedAudioBuffer renderNow(const ResolvedExportProject& project, const CancellationToken& cancellation = {});

    // Fails with a StateError when bytes of audio buffers would not fit in the memory that is
    // available now; for a setlist the message suggests splitting it.
    static void checkMemoryFor(std::uint64_t bytes, const ExportSource& source);
};

}  // namespace orvanta
