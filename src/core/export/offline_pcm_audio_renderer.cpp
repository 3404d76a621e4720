#include "core/export/offline_pcm_audio_renderer.h"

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
        while (!meminfo.atEnd()) {
            const QByteArray line = meminfo.readLine();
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

void mixEvent(std::vector<float>& buffer, std::int64_t bufferFrames, const ExportAudioEvent& event) {
    const std::int64_t start =
        event.timelineOffset.count() < 0 ? 0 : OfflinePcmAudioRenderer::frameCountForDuration(event.timelineOffset);
    if (start >= bufferFrames) return;
    const auto clipFrames = static_cast<std::int64_t>(event.clip.frameCount());
    const std::int64_t frames = std::min(clipFrames, bufferFrames - start);
    const auto clip = event.clip.samples();
    const double gain = event.gain;
    float* out = buffer.data() + start * kChannels;
    for (std::int64_t i = 0; i < frames * kChannels; ++i) {
        // Clamped after every addition, so the order of events matters where the mix is at full scale.
        const double sum = static_cast<double>(out[i]) + gain * static_cast<double>(clip[i]);
        out[i] = static_cast<float>(std::clamp(sum, -1.0, 1.0));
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

RenderedAudioBuffer OfflinePcmAudioRenderer::renderNow(const ResolvedExportProject& project) {
    validateClipFormats(project);
    const std::int64_t frames = std::max<std::int64_t>(0, frameCountForDuration(project.duration));
    const auto bytes = static_cast<std::uint64_t>(frames) * kChannels * sizeof(float);
    checkMemoryFor(bytes, project.source);
    std::vector<float> samples;
    try {
        samples.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    } catch (const std::bad_alloc&) {
        throwOutOfMemory(bytes, availableMemoryBytes(), project.source);
    }
    for (const auto& event : project.audioEvents) mixEvent(samples, frames, event);

    RenderedAudioBuffer buffer;
    buffer.samples = std::make_shared<const std::vector<float>>(std::move(samples));
    buffer.sampleRate = kRate;
    buffer.channelCount = kChannels;
    buffer.duration = project.duration;
    return buffer;
}

QCoro::Task<RenderedAudioBuffer> OfflinePcmAudioRenderer::render(ResolvedExportProject project) const {
    auto mixing = runOnExportWorker([project = std::move(project)] { return renderNow(project); });
    co_return co_await std::move(mixing);
}

}  // namespace orvanta
