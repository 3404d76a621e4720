#pragma once

#include "core/domain/export_audio_clip.h"
#include "core/export/i_export_engine.h"

#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvanta {

// The one format of every export project and rendered buffer.
struct ExportAudioFormat {
    int sampleRate = 44100;
    int channelCount = 2;
    friend bool operator==(const ExportAudioFormat&, const ExportAudioFormat&) = default;
};

inline constexpr ExportAudioFormat kExportAudioFormat{};

// One clip placed on a project's timeline.
struct ExportAudioEvent {
    std::chrono::microseconds timelineOffset{0};  // from the project's start; may be negative
    ExportAudioClip clip;
    double gain = 1.0;
    friend bool operator==(const ExportAudioEvent&, const ExportAudioEvent&) = default;
};

// One output file's worth of export.
struct ResolvedExportProject {
    ExportSource source;
    std::chrono::microseconds duration{0};
    ExportAudioFormat format = kExportAudioFormat;
    std::vector<ExportAudioEvent> audioEvents;  // in the order they were added
    QStringList warnings;                       // without duplicates, first-found order

    struct Changes {
        std::optional<std::vector<ExportAudioEvent>> audioEvents;
        std::optional<std::chrono::microseconds> duration;
        std::optional<QStringList> warnings;
    };
    // source and format are always kept.
    ResolvedExportProject copyWith(Changes changes) const {
        ResolvedExportProject copy = *this;
        if (changes.audioEvents) copy.audioEvents = std::move(*changes.audioEvents);
        if (changes.duration) copy.duration = *changes.duration;
        if (changes.warnings) copy.warnings = std::move(*changes.warnings);
        return copy;
    }
    friend bool operator==(const ResolvedExportProject&, const ResolvedExportProject&) = default;
};

// Leaves new elements uninitialised, so a buffer that is filled block by block is written once
// instead of being zeroed first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Interleaved samples of a rendered mix.
using RenderedSamples = std::vector<float, UninitialisedAllocator<float>>;

// The mix of one project: interleaved stereo float at 44,100 Hz. The samples are shared
// and never changed after rendering, so the buffer is cheap to pass between threads.
struct RenderedAudioBuffer {
    std::shared_ptr<const RenderedSamples> samples = std::make_shared<const RenderedSamples>();
    int sampleRate = 44100;
    int channelCount = 2;
    std::chrono::microseconds duration{0};

    std::size_t sampleCount() const { return samples ? samples->size() : 0; }
    std::size_t frameCount() const { return channelCount > 0 ? sampleCount() / channelCount : 0; }
};

}  // namespace orvanta
