#include "core/export/offline_pcm_audio_renderer.h"

#include "core/decoding/huge_pages.h"
#include "core/export/export_worker.h"
#include "core/errors/orvanta_error.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <new>
#include <vector>

namespace orvanta {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Memory the system can give without swapping: MemAvailable, or free pages where that is unknown.
std::uint64_t availableMemoryBytes() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        // Read until an empty line: a /proc file has size 0, so atEnd() holds from the start.
        for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
            if (!line.startsWith("MemAvailable:")) continue;
            bool ok = false;
            const auto kib = line.mid(13).trimmed().split(' ').value(0).toULongLong(&ok);
            if (ok) return kib * 1024;
        }
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    return UINT64_MAX;
}

[[noreturn]] void throwOutOfMemory(std::uint64_t bytes, std::uint64_t available, const ExportSource& source) {
    QString message = QStringLiteral("The export needs about %1 MB of memory for its audio, but only %2 MB are available.")
                          .arg(bytes / (1024 * 1024))
                          .arg(available / (1024 * 1024));
    if (std::holds_alternative<SetlistExportSource>(source))
        message += QStringLiteral(" Choose \"Split on Manual\" to export the setlist in shorter parts.");
    throw StateError(message);
}

void validateClipFormats(const ResolvedExportProject& project) {
    for (const auto& event : project.audioEvents) {
        if (event.clip.sampleRate() != kRate)
            throw ArgumentError(QStringLiteral("clip.sampleRate"),
                                QStringLiteral("Export audio clips must match the renderer sample rate."),
                                event.clip.sampleRate());
        if (event.clip.channelCount() != kChannels)
            throw ArgumentError(QStringLiteral("clip.channelCount"),
                                QStringLiteral("Export audio clips must match the renderer channel count."),
                                event.clip.channelCount());
    }
}

// 128 KB of stereo float: a block stays in the cache while all its events are mixed into it.
constexpr std::int64_t kBlockFrames = 16384;

// An event's frames on the buffer: [start, end), the clip read from its first frame.
struct PlacedEvent {
    std::int64_t start;
    std::int64_t end;
    std::size_t index;  // position in the project's list: the order of the additions
};

std::vector<PlacedEvent> placeEvents(const std::vector<ExportAudioEvent>& events, std::int64_t bufferFrames) {
    std::vector<PlacedEvent> placed;
    placed.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& event = events[i];
        const std::int64_t start =
            event.timelineOffset.count() < 0 ? 0 : OfflinePcmAudioRenderer::frameCountForDuration(event.timelineOffset);
        const std::int64_t end = std::min(start + static_cast<std::int64_t>(event.clip.frameCount()), bufferFrames);
        if (start < end) placed.push_back({start, end, i});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return placed;
}

// Adds the part of one event that falls into the block [from, to).
void mixInto(float* block, std::int64_t from, std::int64_t to, const PlacedEvent& placed, const ExportAudioEvent& event) {
    const std::int64_t first = std::max(from, placed.start);
    const std::int64_t last = std::min(to, placed.end);
    const float* clip = event.clip.samples().data() + (first - placed.start) * kChannels;
    float* out = block + (first - from) * kChannels;
    const double gain = event.gain;
    for (std::int64_t i = 0; i < (last - first) * kChannels; ++i) {
        // Clamped after every addition, so the order of events matters where the mix is at full scale.
        const double sum = static_cast<double>(out[i]) + gain * static_cast<double>(clip[i]);
        out[i] = static_cast<float>(std::clamp(sum, -1.0, 1.0));
    }
}

// Every sample sees the events that cover it in the project's order, as if each event were
// mixed over the whole buffer in turn; each block is written once, while it is in the cache.
void mixBlocks(float* samples, std::int64_t frames, const std::vector<ExportAudioEvent>& events,
               const CancellationToken& cancellation) {
    const std::vector<PlacedEvent> placed = placeEvents(events, frames);
    std::vector<PlacedEvent> active;  // events overlapping the block, by their index
    std::size_t next = 0;
    for (std::int64_t from = 0; from < frames; from += kBlockFrames) {
        cancellation.throwIfCancelled();
        const std::int64_t to = std::min(frames, from + kBlockFrames);
        for (; next < placed.size() && placed[next].start < to; ++next) {
            const auto at = std::upper_bound(active.begin(), active.end(), placed[next].index,
                                             [](std::size_t index, const PlacedEvent& e) { return index < e.index; });
            active.insert(at, placed[next]);
        }
        float* block = samples + from * kChannels;
        std::fill(block, block + (to - from) * kChannels, 0.0f);
        for (const auto& event : active) mixInto(block, from, to, event, events[event.index]);
        std::erase_if(active, [to](const PlacedEvent& e) { return e.end <= to; });
    }
}

}  // namespace

std::int64_t OfflinePcmAudioRenderer::frameCountForDuration(std::chrono::microseconds duration) {
    return duration.count() * kRate / 1'000'000;
}

void OfflinePcmAudioRenderer::checkMemoryFor(std::uint64_t bytes, const ExportSource& source) {
    const std::uint64_t available = availableMemoryBytes();
    if (bytes > available) throwOutOfMemory(bytes, available, source);
}

RenderedAudioBuffer OfflinePcmAudioRenderer::renderNow(const ResolvedExportProject& project,
                                                      const CancellationToken& cancellation) {
    validateClipFormats(project);
    const std::int64_t frames = std::max<std::int64_t>(0, frameCountForDuration(project.duration));
    const auto bytes = static_cast<std::uint64_t>(frames) * kChannels * sizeof(float);
    checkMemoryFor(bytes, project.source);
    RenderedSamples samples;
    try {
        samples.resize(static_cast<std::size_t>(frames) * kChannels);  // left uninitialised: each block is zeroed as it is mixed
    } catch (const std::bad_alloc&) {
        throwOutOfMemory(bytes, availableMemoryBytes(), project.source);
    }
    adviseHugePages(samples.data(), samples.size() * sizeof(float));
    mixBlocks(samples.data(), frames, project.audioEvents, cancellation);

    RenderedAudioBuffer buffer;
    buffer.samples = std::make_shared<const RenderedSamples>(std::move(samples));
    buffer.sampleRate = kRate;
    buffer.channelCount = kChannels;
    buffer.duration = project.duration;
    return buffer;
}

QCoro::Task<RenderedAudioBuffer> OfflinePcmAudioRenderer::render(ResolvedExportProject project,
                                                                 CancellationToken cancellation) const {
    auto mixing = runOnExportWorker(
        [project = std::move(project), cancellation] { return renderNow(project, cancellation); });
    co_return co_await std::move(mixing);
}

}  // namespace orvanta
