/*
 * Implements the UI-thread side of the mixer. It checks and keeps source clips, hands out voice
 * ids that pack a slot index with a generation, and turns each voice operation into a MixerCommand
 * pushed to the renderer through the command ring. Ended voices come back on the event ring:
 * takeEvents frees their slots and drops released sources whose last voice has ended, and
 * pumpEvents then tells the subscribers. Device methods open, switch and recover the backend, and
 * each close is followed by pauseClock or shutDown on the renderer before anything else uses it.
 */
#include "core/audio/mixer/mixer.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <cmath>

namespace orvanta::mixer {

namespace {

// The low 8 bits of a VoiceId hold the slot and the upper 24 hold the generation, so generations
// run below 1 << 24 = 16777216.
constexpr int kSlotBits = 8;
static_assert(kMaxVoices <= (1 << kSlotBits));
constexpr std::uint32_t kGenerationLimit = 1u << (32 - kSlotBits);

// Example: slot 5, generation 3 gives (3 << 8) | 5 = 773. Generations start at 1, so every id is
// at least 256 and never 0.
VoiceId voiceIdOf(std::uint16_t slot, std::uint32_t generation) { return (generation << kSlotBits) | slot; }

// NaN or infinite samples would poison the whole mix through the limiter.
ExportAudioClip withFiniteSamples(const ExportAudioClip& clip) {
    // When every sample is finite, the clip is returned as it is. Otherwise a cleaned vector is
    // built with each NaN or infinity set to 0, keeping the rate and channel count.
    const auto samples = clip.samples();
    if (std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) return clip;
    std::vector<float> cleaned(samples.begin(), samples.end());
    for (float& s : cleaned)
        if (!std::isfinite(s)) s = 0.0f;
    return ExportAudioClip(std::move(cleaned), clip.sampleRate(), clip.channelCount());
}

}  // namespace

// renderer_ is declared after commands_, events_ and clock_, so the references it takes point at
// members that are already constructed.
Mixer::Mixer(std::unique_ptr<OutputBackend> backend, MixerOptions options)
    : backend_(std::move(backend)),
      options_(options),
      clock_(options.sampleRate),
      renderer_(commands_, events_, clock_, options.sampleRate),
      slots_(kMaxVoices) {
    freeSlots_.reserve(kMaxVoices);
    // Slots are pushed in descending order, so back() hands out slot 0 first, then 1, and so on.
    for (int slot = kMaxVoices - 1; slot >= 0; --slot) freeSlots_.push_back(static_cast<std::uint16_t>(slot));
    // Reserving kMaxVoices lets takeEvents append without growing the vector, since a slot cannot
    // end twice before its end is taken.
    endedVoices_.reserve(kMaxVoices);
}

// Closing the device here stops callbacks before the renderer and rings are destroyed. Ended
// voices are reported to subscribers during destruction.
Mixer::~Mixer() { stop(); }

// Ids are indexes into deviceNames_, which only devices() fills. An id it never returned throws
// IoError before the backend is touched.
std::optional<QString> Mixer::deviceName(std::optional<int> deviceId) {
    if (!deviceId) return std::nullopt;
    if (*deviceId < 0 || *deviceId >= static_cast<int>(deviceNames_.size()))
        throw IoError(QStringLiteral("Unknown audio output device id %1.").arg(*deviceId));
    return deviceNames_[static_cast<std::size_t>(*deviceId)];
}

void Mixer::openDevice(std::optional<int> deviceId) {
    backend_->open(deviceName(deviceId), options_.sampleRate, options_.bufferFrames, renderer_);
    // Set only after open returns, so a throwing open leaves the previous value.
    currentDevice_ = deviceId;
}

void Mixer::start(std::optional<int> deviceId) {
    if (running_) return;
    openDevice(deviceId);
    running_ = true;
}

void Mixer::stop() {
    if (!running_) return;
    // The backend is closed first because shutDown must run with no callback active. The
    // pumpEvents that follows reports every voice shutDown ended before stop returns.
    backend_->close();
    renderer_.shutDown(backend_->nowNanos());
    running_ = false;
    pumpEvents();
}

std::vector<MixerDevice> Mixer::devices() {
    std::vector<MixerDevice> result;
    // Names are only ever appended, so a device keeps its id even after it disappears and comes
    // back. A name seen for the first time gets the next index.
    for (const auto& device : backend_->devices()) {
        auto known = std::find(deviceNames_.begin(), deviceNames_.end(), device.name);
        if (known == deviceNames_.end()) known = deviceNames_.insert(deviceNames_.end(), device.name);
        result.push_back({static_cast<int>(known - deviceNames_.begin()), device.name, device.isDefault});
    }
    return result;
}

void Mixer::switchDevice(std::optional<int> deviceId) {
    if (!running_) throw StateError("Audio output is not running.");
    const auto name = deviceName(deviceId);  // an unknown id changes nothing
    const auto previous = currentDevice_;
    // The close is followed by pauseClock, so the output clock stands still until the new device's
    // first callback, and voices keep their positions.
    backend_->close();
    renderer_.pauseClock(backend_->nowNanos());
    try {
        backend_->open(name, options_.sampleRate, options_.bufferFrames, renderer_);
        currentDevice_ = deviceId;
    } catch (const std::exception& error) {
        // If opening the new device fails, the fallbacks are the previous device, then the system
        // default, and then a full shutdown that ends and reports every voice. IoError with the
        // first failure's message is thrown in every one of these cases.
        const QString message = QStringLiteral("Could not switch audio output: %1").arg(errorText(error));
        try {
            openDevice(previous);
        } catch (const std::exception&) {
            try {
                openDevice(std::nullopt);
            } catch (const std::exception&) {
                renderer_.shutDown(backend_->nowNanos());
                running_ = false;
                pumpEvents();
            }
        }
        throw IoError(message);
    }
}

std::optional<MixerDevice> Mixer::recoverLostDevice() {
    if (!running_ || !backend_->deviceLost()) return std::nullopt;
    // Without a chosen device, the lost one is reported with id -1 and an empty name.
    MixerDevice lost{currentDevice_.value_or(-1), currentDevice_ ? deviceNames_[*currentDevice_] : QString(), false};
    backend_->close();
    renderer_.pauseClock(backend_->nowNanos());
    try {
        // If even the default device cannot open, the output stops as in stop() and currentDevice_
        // is cleared. The lost device is still returned.
        openDevice(std::nullopt);
    } catch (const std::exception&) {
        renderer_.shutDown(backend_->nowNanos());
        running_ = false;
        currentDevice_.reset();
        pumpEvents();
    }
    return lost;
}

SourceId Mixer::addSource(const ExportAudioClip& clip) {
    if (clip.sampleRate() != options_.sampleRate)
        throw ArgumentError("clip.sampleRate", QStringLiteral("must be %1 Hz").arg(options_.sampleRate),
                            clip.sampleRate());
    if (clip.channelCount() != 1 && clip.channelCount() != 2)
        throw ArgumentError("clip.channelCount", "must be 1 or 2", clip.channelCount());
    const SourceId id = nextSource_++;
    // The clip is passed through withFiniteSamples before it is stored. A new source holds no
    // voices and is not released.
    sources_.emplace(id, Source{withFiniteSamples(clip.frames(0, clip.frameCount())), 0, false});
    return id;
}

void Mixer::releaseSource(SourceId source) {
    const auto it = sources_.find(source);
    // Unknown or already released ids are ignored. The entry stays while voices remain, because
    // their commands hold a PcmView into its clip; takeEvents erases it when the last one ends.
    if (it == sources_.end() || it->second.released) return;
    stopSourceVoices(source);
    it->second.released = true;
    if (it->second.voices == 0) sources_.erase(it);
}

void Mixer::releaseAllSources() {
    std::vector<SourceId> ids;
    // The ids are collected first because releaseSource may erase from sources_, which would
    // invalidate a live iterator.
    for (const auto& [id, source] : sources_) ids.push_back(id);
    for (const SourceId id : ids) releaseSource(id);
}

bool Mixer::hasSource(SourceId source) const {
    const auto it = sources_.find(source);
    return it != sources_.end() && !it->second.released;
}

std::int64_t Mixer::sourceFrames(SourceId source) const {
    const auto it = sources_.find(source);
    if (it == sources_.end() || it->second.released) throw StateError(QStringLiteral("Unknown audio source %1.").arg(source));
    return static_cast<std::int64_t>(it->second.clip.frameCount());
}

// For example, with the default 512-frame buffer, a lead allowance of 0 and the 370-frame margin,
// the latency is 882 frames.
std::int64_t Mixer::latencyFrames() const {
    return options_.bufferFrames + backend_->callbackLeadAllowanceFrames() + options_.marginFrames;
}

std::int64_t Mixer::timedFrame(std::optional<std::int64_t> atClockFrame) const {
    // Without a frame, the current interpolated clock is rounded. For example, a clock of 1000.4
    // with 882 frames of latency gives frame 1882.
    const std::int64_t at = atClockFrame ? *atClockFrame : static_cast<std::int64_t>(std::llround(clockFrames()));
    return at + latencyFrames();
}

void Mixer::send(const MixerCommand& command) {
    // A full ring throws before any caller state changes. While stopped, no callback would drain
    // the ring, so the renderer takes the command at once.
    if (!commands_.push(command)) throw StateError("Audio command queue is full.");
    if (!running_) renderer_.applyWhileStopped();
}

VoiceId Mixer::play(SourceId source, float volume, bool paused, std::optional<std::int64_t> atClockFrame,
                    bool ignoresMasterVolume) {
    if (!running_) throw StateError("Audio output is not running.");
    const auto it = sources_.find(source);
    if (it == sources_.end() || it->second.released)
        throw StateError(QStringLiteral("Unknown audio source %1.").arg(source));
    // Collects ended voices without running handlers; they wait in endedVoices_ for the next
    // pumpEvents.
    if (freeSlots_.empty()) takeEvents();
    if (freeSlots_.empty()) throw StateError(QStringLiteral("All %1 voices are busy.").arg(kMaxVoices));

    const std::uint16_t slotIndex = freeSlots_.back();
    Slot& slot = slots_[slotIndex];
    // After 16777215 the generation wraps to 1 rather than 0, so a stale id from the old
    // generation no longer matches.
    const std::uint32_t generation = slot.generation + 1 < kGenerationLimit ? slot.generation + 1 : 1;

    MixerCommand command;
    command.kind = MixerCommandKind::play;
    command.paused = paused;
    // A paused voice is untimed, so the renderer places it at the start of the next buffer; a
    // resuming setPause supplies the timing.
    command.timed = !paused;
    command.slot = slotIndex;
    command.generation = generation;
    command.frame = paused ? 0 : timedFrame(atClockFrame);
    command.volume = volume;
    command.ignoresMasterVolume = ignoresMasterVolume;
    const auto samples = it->second.clip.samples();
    command.pcm = PcmView{samples.data(), static_cast<std::int64_t>(it->second.clip.frameCount()),
                          it->second.clip.channelCount()};
    send(command);

    // The slot is taken and the source's count raised only after send succeeds, so a full ring
    // leaves both untouched.
    freeSlots_.pop_back();
    slot = Slot{generation, true, source};
    ++it->second.voices;
    return voiceIdOf(slotIndex, generation);
}

const Mixer::Slot* Mixer::slotOf(VoiceId voice) const {
    // Decodes a VoiceId: for 773, the index is 773 & 255 = 5 and the generation is 773 >> 8 = 3. A
    // stale or freed id gives nullptr.
    const std::uint32_t index = voice & ((1u << kSlotBits) - 1);
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (!slot.inUse || slot.generation != voice >> kSlotBits) return nullptr;
    return &slot;
}

bool Mixer::isVoiceActive(VoiceId voice) const { return slotOf(voice) != nullptr; }

void Mixer::setPaused(VoiceId voice, bool paused, std::optional<std::int64_t> atClockFrame) {
    const Slot* slot = slotOf(voice);
    // Stale voices and a stopped output are ignored silently; these calls never throw for them.
    if (!slot || !running_) return;
    MixerCommand command;
    command.kind = MixerCommandKind::setPause;
    command.paused = paused;
    command.timed = true;
    command.slot = static_cast<std::uint16_t>(slot - slots_.data());
    command.generation = slot->generation;
    command.frame = timedFrame(atClockFrame);
    send(command);
}

void Mixer::seek(VoiceId voice, std::int64_t positionFrames) {
    const Slot* slot = slotOf(voice);
    if (!slot || !running_) return;
    MixerCommand command;
    command.kind = MixerCommandKind::seek;
    command.slot = static_cast<std::uint16_t>(slot - slots_.data());
    command.generation = slot->generation;
    // Negative positions become 0 here; the renderer clamps the upper end to the clip's length.
    command.frame = std::max<std::int64_t>(positionFrames, 0);
    send(command);
}

void Mixer::stopVoice(VoiceId voice, std::optional<std::int64_t> atClockFrame) {
    const Slot* slot = slotOf(voice);
    if (!slot || !running_) return;
    MixerCommand command;
    command.kind = MixerCommandKind::stop;
    // An untimed stop leaves frame at 0, and the renderer ends the voice before mixing the next
    // buffer.
    command.timed = atClockFrame.has_value();
    command.slot = static_cast<std::uint16_t>(slot - slots_.data());
    command.generation = slot->generation;
    if (atClockFrame) command.frame = timedFrame(atClockFrame);
    send(command);
}

void Mixer::stopSourceVoices(SourceId source) {
    // Scans all kMaxVoices slots. Slots only leave use in takeEvents, so voices already told to
    // stop but not yet reported get a second, harmless stop.
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        const Slot& slot = slots_[index];
        if (slot.inUse && slot.source == source) stopVoice(voiceIdOf(static_cast<std::uint16_t>(index), slot.generation));
    }
}

void Mixer::setGlobalVolume(float volume) {
    MixerCommand command;
    command.kind = MixerCommandKind::setGlobalVolume;
    command.volume = volume;
    send(command);
}

void Mixer::setLimiter(const LimiterCoefficients& coefficients) {
    MixerCommand command;
    command.kind = MixerCommandKind::setLimiter;
    command.limiter = coefficients;
    send(command);
}

void Mixer::takeEvents() {
    while (const auto event = events_.pop()) {
        // Events for an out-of-range slot, or for a generation the slot no longer holds, are
        // dropped, so one voice is freed at most once.
        if (event->slot >= slots_.size()) continue;
        Slot& slot = slots_[event->slot];
        if (!slot.inUse || slot.generation != event->generation) continue;
        slot.inUse = false;
        freeSlots_.push_back(event->slot);
        if (const auto it = sources_.find(slot.source); it != sources_.end()) {
            --it->second.voices;
            // This is where a released source's memory goes: after the audio thread has reported
            // its last voice ended.
            if (it->second.released && it->second.voices == 0) sources_.erase(it);
        }
        endedVoices_.push_back(voiceIdOf(event->slot, event->generation));
    }
}

void Mixer::pumpEvents() {
    takeEvents();
    if (endedVoices_.empty()) return;
    std::vector<VoiceId> ended;
    // The swap leaves endedVoices_ empty. The reserve restores the capacity that play's takeEvents
    // relies on.
    ended.swap(endedVoices_);
    endedVoices_.reserve(kMaxVoices);
    // A copy: a handler may subscribe or unsubscribe while it runs.
    const VoiceEndedSubscribers subscribers = *voiceEndedSubscribers_;
    // Checking active skips a subscriber that an earlier handler cancelled during this loop, even
    // though the copy still holds it.
    for (const VoiceId voice : ended)
        for (const auto& subscriber : subscribers)
            if (subscriber->active) subscriber->handler(voice);
}

Subscription Mixer::subscribeVoiceEnded(std::function<void(VoiceId)> handler) {
    auto subscriber = std::make_shared<VoiceEndedSubscriber>(VoiceEndedSubscriber{std::move(handler)});
    voiceEndedSubscribers_->push_back(subscriber);
    std::weak_ptr<VoiceEndedSubscribers> weakList = voiceEndedSubscribers_;
    std::weak_ptr<VoiceEndedSubscriber> weakSubscriber = subscriber;
    // The subscription holds only weak pointers. After the mixer is gone, cancelling just clears
    // the flag. Once the subscriber is erased, no owner outside a running copy remains, so a
    // second cancel finds nothing.
    return Subscription([weakList, weakSubscriber] {
        const auto subscriber = weakSubscriber.lock();
        if (!subscriber) return;
        subscriber->active = false;
        if (const auto list = weakList.lock()) std::erase(*list, subscriber);
    });
}

}  // namespace orvanta::mixer
