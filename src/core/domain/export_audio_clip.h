#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace orvanta {

// A piece of audio: interleaved 32-bit float samples (left, right, ... for stereo),
// nominal range -1..1. The samples may be a view into another clip's storage (seeking
// and trimming make views); a clip never changes after it is made, so clips may be
// shared between events and cached.
class ExportAudioClip {
public:
    ExportAudioClip() = default;
    ExportAudioClip(std::vector<float> samples, int sampleRate, int channelCount)
        : storage_(std::make_shared<const std::vector<float>>(std::move(samples))),
          offset_(0),
          size_(storage_->size()),
          sampleRate_(sampleRate),
          channelCount_(channelCount) {}

    std::span<const float> samples() const {
        if (!storage_) return {};
        return std::span<const float>(storage_->data() + offset_, size_);
    }
    int sampleRate() const noexcept { return sampleRate_; }
    int channelCount() const noexcept { return channelCount_; }
    std::size_t sampleCount() const noexcept { return size_; }
    // Sample count divided by channel count (integer division).
    std::size_t frameCount() const noexcept {
        return channelCount_ > 0 ? size_ / static_cast<std::size_t>(channelCount_) : 0;
    }

    // A view of frames [firstFrame, firstFrame + frames) sharing this clip's storage;
    // clamped to the clip.
    ExportAudioClip frames(std::size_t firstFrame, std::size_t frames) const {
        ExportAudioClip view = *this;
        const std::size_t total = frameCount();
        const std::size_t first = firstFrame < total ? firstFrame : total;
        const std::size_t count = frames < total - first ? frames : total - first;
        const auto channels = static_cast<std::size_t>(channelCount_ > 0 ? channelCount_ : 0);
        view.offset_ = offset_ + first * channels;
        view.size_ = count * channels;
        return view;
    }

    friend bool operator==(const ExportAudioClip& a, const ExportAudioClip& b) {
        if (a.sampleRate_ != b.sampleRate_ || a.channelCount_ != b.channelCount_ || a.size_ != b.size_) return false;
        const auto x = a.samples();
        const auto y = b.samples();
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i]) return false;
        return true;
    }

private:
    std::shared_ptr<const std::vector<float>> storage_;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
    int sampleRate_ = 0;
    int channelCount_ = 0;
};

}  // namespace orvanta
