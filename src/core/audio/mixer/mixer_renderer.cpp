/*
 * Implements the audio-thread half of the mixer. Each callback publishes the clock, drains the
 * command ring, and mixes all voices into a zeroed stereo buffer. It splits the buffer at each
 * pending pause, resume or stop so the change lands on its exact frame, then runs the limiter.
 * Voices that reach their end or are stopped are reported through the event ring. shutDown and
 * pauseClock run only while no callback is active and reset the timing state that render() uses to
 * measure callback lead.
 */
#include "core/audio/mixer/mixer_renderer.h"

#include <algorithm>

namespace orvanta::mixer {

MixerRenderer::MixerRenderer(CommandRing& commands, EventRing& events, OutputClock& clock, int sampleRate)
    : commands_(commands), events_(events), clock_(clock), sampleRate_(sampleRate) {}

void MixerRenderer::render(float* out, int frames, std::int64_t nowNanos) noexcept {
    const std::int64_t start = frame_;
    // lastNanos_ is -1 before the first callback and after the clock is paused, so no lead is
    // measured across a gap.
    if (lastNanos_ >= 0) {
        const auto expected = static_cast<double>(start - lastFrames_) +
                              static_cast<double>(nowNanos - lastNanos_) * sampleRate_ / 1e9;
        const auto lead = static_cast<std::int64_t>(static_cast<double>(start) - expected);
        // Only this thread writes largestLead_, so a relaxed load and store are enough.
        if (lead > largestLead_.load(std::memory_order_relaxed)) largestLead_.store(lead, std::memory_order_relaxed);
    }
    lastNanos_ = nowNanos;
    lastFrames_ = start;
    clock_.publish(start, nowNanos, frames);

    // Voices add into out, so the buffer starts from silence.
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    // Commands are taken before mixing, so a change due inside this buffer is split at its own
    // frame rather than the next buffer's start.
    takeCommands(start);

    // Mix up to each pending pause, resume or stop, apply it on its frame, go on.
    int cursor = 0;
    for (;;) {
        const int index = earliestPendingBefore(start + frames);
        // apply clamps late frames to the buffer start, so until is never negative. Example: start
        // 1000, 512 frames, a stop at 1200 mixes frames 0 to 200, ends the voice, then mixes 200
        // to 512.
        const int until = index < 0 ? frames : static_cast<int>(pending_[index].frame - start);
        mixVoices(out, start, cursor, until);
        cursor = until;
        if (index < 0) break;
        const PendingChange change = pending_[index];
        // Swapping the last entry in is fine because selection goes by frame and order, not
        // position.
        pending_[index] = pending_[--pendingCount_];
        // Changes whose voice has ended or been replaced meanwhile are discarded.
        if (!matches(change.slot, change.generation)) continue;
        if (change.stops) {
            endVoice(change.slot);
        } else {
            voices_[change.slot].paused = change.paused;
        }
    }

    limiter_.process(out, frames);
    frame_ = start + frames;
}

void MixerRenderer::shutDown(std::int64_t nowNanos) noexcept {
    // Queued plays are taken first, so they too get their slot and are ended and reported.
    takeCommands(frame_);
    for (int slot = 0; slot < kMaxVoices; ++slot)
        if (voices_[slot].active) endVoice(slot);
    pendingCount_ = 0;
    limiter_.reset();
    pauseClock(nowNanos);
}

void MixerRenderer::pauseClock(std::int64_t nowNanos) noexcept {
    lastNanos_ = -1;
    // A frame count of 0 tells the clock it stands still at frame_.
    clock_.publish(frame_, nowNanos, 0);
}

void MixerRenderer::takeCommands(std::int64_t bufferStart) noexcept {
    while (const auto command = commands_.pop()) apply(*command, bufferStart);
}

void MixerRenderer::apply(const MixerCommand& command, std::int64_t bufferStart) noexcept {
    std::int64_t frame = bufferStart;
    if (command.timed && command.kind != MixerCommandKind::seek) {
        frame = command.frame;
        // A timed frame already in the past is counted as late and moved to the buffer start.
        // Seeks are never timed.
        if (frame < bufferStart) {
            countLate();
            frame = bufferStart;
        }
    }
    switch (command.kind) {
    case MixerCommandKind::play: {
        if (command.slot >= kMaxVoices) return;
        Voice& voice = voices_[command.slot];
        // A play overwrites the slot regardless of what it held; the UI side only reuses a slot
        // after its end was reported.
        voice = Voice{true, command.paused, command.generation, command.pcm, command.volume,
                      command.ignoresMasterVolume, 0, frame};
        return;
    }
    case MixerCommandKind::setPause:
        if (!matches(command.slot, command.generation)) return;
        // When the pending list is full, the change applies at once instead of at its frame.
        if (pendingCount_ == kMaxPending) {
            voices_[command.slot].paused = command.paused;
            return;
        }
        pending_[pendingCount_++] = {frame, pendingOrder_++, command.slot, command.generation, command.paused, false};
        return;
    case MixerCommandKind::seek:
        if (!matches(command.slot, command.generation)) return;
        voices_[command.slot].position = std::clamp<std::int64_t>(command.frame, 0, voices_[command.slot].pcm.frames);
        return;
    case MixerCommandKind::stop:
        if (!matches(command.slot, command.generation)) return;
        // An untimed stop (or one with no room to wait) ends the voice before this buffer.
        if (!command.timed || pendingCount_ == kMaxPending) {
            endVoice(command.slot);
            return;
        }
        pending_[pendingCount_++] = {frame, pendingOrder_++, command.slot, command.generation, false, true};
        return;
    case MixerCommandKind::setGlobalVolume:
        globalVolume_ = command.volume;
        return;
    case MixerCommandKind::setLimiter:
        limiter_.configure(command.limiter);
        return;
    }
}

int MixerRenderer::earliestPendingBefore(std::int64_t endFrame) const noexcept {
    int best = -1;
    for (int i = 0; i < pendingCount_; ++i) {
        const PendingChange& p = pending_[i];
        if (p.frame >= endFrame) continue;
        // Ties on the same frame go to the lower order, so changes due together apply in the order
        // they were sent.
        if (best < 0 || p.frame < pending_[best].frame ||
            (p.frame == pending_[best].frame && p.order < pending_[best].order))
            best = i;
    }
    return best;
}

void MixerRenderer::mixVoices(float* out, std::int64_t bufferStart, int from, int to) noexcept {
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        Voice& voice = voices_[slot];
        if (!voice.active || voice.paused) continue;
        // A voice that starts inside this range begins at its startFrame offset. Example:
        // startFrame 1100 in a buffer starting at 1000 begins at frame 100.
        const std::int64_t begin = std::max<std::int64_t>(from, voice.startFrame - bufferStart);
        if (begin >= to) continue;
        // The count is capped by the PCM left, so a voice ending mid-range writes only what
        // remains and is ended right after.
        const auto count = static_cast<int>(std::min<std::int64_t>(to - begin, voice.pcm.frames - voice.position));
        float* target = out + 2 * begin;
        // The master volume scales each voice, so that a voice that ignores it (a spoken
        // prompt) can share the buffer.
        const float gain = voice.ignoresMasterVolume ? voice.volume : voice.volume * globalVolume_;
        if (voice.pcm.channels == 1) {
            const float* source = voice.pcm.samples + voice.position;
            for (int i = 0; i < count; ++i) {
                const float sample = source[i] * gain;
                target[2 * i] += sample;
                // Mono frames go to both channels at the same gain.
                target[2 * i + 1] += sample;
            }
        } else {
            const float* source = voice.pcm.samples + 2 * voice.position;
            for (int i = 0; i < 2 * count; ++i) target[i] += source[i] * gain;
        }
        voice.position += count;
        if (voice.position >= voice.pcm.frames) endVoice(slot);
    }
}

void MixerRenderer::endVoice(int slot) noexcept {
    voices_[slot].active = false;
    events_.push(MixerEvent{MixerEventKind::voiceEnded, static_cast<std::uint16_t>(slot), voices_[slot].generation});
}

}  // namespace orvanta::mixer
