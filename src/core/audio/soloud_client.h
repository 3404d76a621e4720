#pragma once

#include "core/async/stream.h"
#include "core/domain/export_audio_clip.h"

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orvanta {

// The format the player is started with.
struct AudioEngineConfig {
    int sampleRate = 44100;
    int bufferSize = 512;  // frames per output buffer
    int channels = 2;
    friend bool operator==(const AudioEngineConfig&, const AudioEngineConfig&) = default;
};

// The master limiter's parameters. Levels in dBFS, the knee in dB, times in milliseconds.
// Below threshold - knee / 2 the limiter passes samples unchanged; above, it bends the
// level softly towards the ceiling and clamps hard at the ceiling. No make-up gain.
struct AudioLimiterSettings {
    double wet = 1.0;
    double threshold = -6.0;
    double outputCeiling = -1.0;
    double kneeWidth = 2.0;
    double releaseTime = 100.0;
    double attackTime = 1.0;
    friend bool operator==(const AudioLimiterSettings&, const AudioLimiterSettings&) = default;
};

// A loaded sound: immutable decoded PCM owned by the mixer.
struct SoLoudSourceHandle {
    std::uint32_t id = 0;  // 0 is never a loaded source
    friend bool operator==(const SoLoudSourceHandle&, const SoLoudSourceHandle&) = default;
    friend auto operator<=>(const SoLoudSourceHandle&, const SoLoudSourceHandle&) = default;
};

// One playing (or paused) voice. Handles of ended voices are never reused for
// another voice; operations on an ended voice do nothing.
struct SoLoudVoiceHandle {
    std::uint32_t id = 0;  // 0 is never a voice
    friend bool operator==(const SoLoudVoiceHandle&, const SoLoudVoiceHandle&) = default;
    friend auto operator<=>(const SoLoudVoiceHandle&, const SoLoudVoiceHandle&) = default;
};

// A playback device. Ids are stable for the life of the process.
struct SoLoudPlaybackDevice {
    int id = 0;
    QString name;
    bool isDefault = false;
    friend bool operator==(const SoLoudPlaybackDevice&, const SoLoudPlaybackDevice&) = default;
};

// Time on the output clock: the position of the mixer's frame counter (frames / 44,100),
// read on any thread. It advances only while a device plays (it stands still while the
// player is down or switching devices, so it never jumps) and never goes backwards.
using AudioClockTime = std::chrono::microseconds;

struct SoLoudPlayOptions {
    bool paused = false;
    // When the voice starts, on the output clock. The voice sounds at that time plus
    // outputLatency(); absent means now. Ignored for a paused voice.
    std::optional<AudioClockTime> at;
    // Plays at its own volume whatever the master volume is (spoken prompts); the limiter
    // still applies.
    bool ignoresMasterVolume = false;
};

// The thin interface over the audio player (our own mixer over SDL2). Called from the UI
// loop only, except clockTime(), which any thread may read. Operations without a task
// hand their request to the audio thread and return at once.
class SoLoudClient {
public:
    virtual ~SoLoudClient() = default;

    virtual bool isInitialized() const = 0;
    // Starts the player on the default output device; fails with an IoError naming the cause.
    virtual QCoro::Task<void> init(AudioEngineConfig config = {}) = 0;
    // Shuts the player down: every voice ends, every source is freed.
    virtual void deinit() = 0;

    // The loads fail with an error naming what they load: at the call when the player is
    // down or an asset is missing, through the task when decoding fails.
    // Loads a sound from the application's asset path ("assets/audio/..."; read from
    // the Qt resources as ":/assets/audio/...").
    virtual QCoro::Task<SoLoudSourceHandle> loadAsset(QString path) = 0;
    // Loads and decodes a sound file. Fails with an error naming the path.
    virtual QCoro::Task<SoLoudSourceHandle> loadFile(QString path) = 0;
    // Loads a sound from audio file bytes in memory; key names it in errors.
    virtual QCoro::Task<SoLoudSourceHandle> loadBytes(QString key, QByteArray bytes) = 0;
    // Takes decoded PCM (44,100 Hz, 1 or 2 channels) as a source, at once.
    virtual SoLoudSourceHandle loadClip(const ExportAudioClip& clip) = 0;
    // Stops the source's voices and frees it once no voice can touch it (a transient
    // source such as a spoken prompt, or an evicted file). The handle is dead afterwards.
    virtual void releaseSource(SoLoudSourceHandle source) = 0;
    // Length of a loaded source.
    virtual std::chrono::microseconds sourceDuration(SoLoudSourceHandle source) const = 0;

    // Starts a new voice of the source. Mono sources play at unity on both channels.
    // Throws StateError when the player is down, the source is unknown or released, or
    // every voice is busy. Never allocates.
    virtual SoLoudVoiceHandle play(SoLoudSourceHandle source, double volume, SoLoudPlayOptions options = {}) = 0;
    // Pauses or resumes a voice, at a time on the output clock (absent: now).
    virtual void setPause(SoLoudVoiceHandle voice, bool paused, std::optional<AudioClockTime> at = std::nullopt) = 0;
    // Moves a voice to a position in its source (clamped to the source's end).
    virtual void seek(SoLoudVoiceHandle voice, std::chrono::microseconds position) = 0;
    // Stops a voice at a time on the output clock (absent: now, silent from the next buffer on).
    virtual void stopVoice(SoLoudVoiceHandle voice, std::optional<AudioClockTime> at = std::nullopt) = 0;
    // Stops every voice the source has at the moment of the call; they are silent
    // from the next output buffer on.
    virtual QCoro::Task<void> stopSourceVoices(SoLoudSourceHandle source) = 0;

    virtual void setGlobalVolume(double volume) = 0;
    virtual void setLimiter(const AudioLimiterSettings& settings) = 0;

    virtual std::vector<SoLoudPlaybackDevice> listPlaybackDevices() = 0;
    // Switches the running player to the device; voices, sources and the output clock
    // carry on. Fails with an IoError when the device cannot open (the previous device
    // then stays in use), with a StateError when the player is down.
    virtual void changeDevice(const SoLoudPlaybackDevice& device) = 0;
    // The device in use; absent for the system default.
    virtual std::optional<int> currentDeviceId() const = 0;

    // Voices that ended (played to their end or stopped), reported on the UI loop.
    virtual Stream<SoLoudVoiceHandle> voiceEnded() const = 0;
    // The device in use went away; the player has already moved to the system default.
    virtual Stream<SoLoudPlaybackDevice> playbackDeviceLost() const = 0;

    // The output clock now (interpolated between audio callbacks). Any thread.
    virtual AudioClockTime clockTime() const = 0;
    // The constant delay between a time on the output clock and the frame that plays it.
    virtual std::chrono::microseconds outputLatency() const = 0;
    // Timed commands that reached the audio thread after their frame (they started at
    // the first frame of the buffer instead).
    virtual std::uint64_t lateCommandCount() const = 0;
};

}  // namespace orvanta
