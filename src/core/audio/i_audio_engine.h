#pragma once

#include "core/domain/export_audio_clip.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/domain/text_to_speech_voice.h"
#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/click_sound_set.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace orvanta {

// A time on the audio output's clock: the output's frame counter as a duration. Every sound that is
// given such a time starts on the output frame of that time (plus the output's constant latency), so
// sounds given the same time start on the same frame.
using AudioClockTime = std::chrono::microseconds;

// A linked-audio playback prepared paused; its id is "linked-audio::<path>". A handle starts once.
struct PreparedLinkedAudioHandle {
    QString id;
    friend bool operator==(const PreparedLinkedAudioHandle&, const PreparedLinkedAudioHandle&) = default;
};

// Everything that sounds during live use: clicks, cue tones, voice prompts, custom cue files and
// backing audio. All operations run on the UI loop; the asynchronous ones complete there.
class IAudioEngine {
public:
    virtual ~IAudioEngine() = default;

    // The first call starts the output and loads every click kit and cue tone; later calls only
    // apply the master volume and the limiter again.
    virtual QCoro::Task<void> initialize() = 0;
    virtual bool isInitialized() const = 0;
    // Shuts the output down and frees every source; may be called any number of times.
    virtual QCoro::Task<void> dispose() = 0;
    // Stops every sound; the engine stays initialised.
    virtual QCoro::Task<void> stop() = 0;

    virtual QCoro::Task<void> loadClickSoundSet(ClickSoundSet set) = 0;
    virtual void selectClickSoundSet(ClickSoundSet set) = 0;
    virtual void setMasterVolume(double volume) = 0;
    virtual void setClickChannelVolume(ClickSoundVariant variant, double volume) = 0;

    // The click of a beat (nothing for mute) and a subdivision pulse. They return at once; without a
    // start time the sound starts as soon as the output can place it.
    virtual void playClick(AccentLevel accent, std::optional<AudioClockTime> startAt = std::nullopt) = 0;
    virtual void playSubdivisionClick(std::optional<AudioClockTime> startAt = std::nullopt) = 0;

    virtual QCoro::Task<void> playCue(AudioCue cue, std::optional<AudioClockTime> startAt = std::nullopt) = 0;
    virtual QCoro::Task<void> speakCue(QString text, std::optional<QString> voiceIdentifier) = 0;
    virtual QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() = 0;

    virtual QCoro::Task<void> preloadLinkedAudio(QString path) = 0;
    // Completes once playback has started, not when it ends.
    virtual QCoro::Task<void> playLinkedAudio(QString path, std::chrono::microseconds offset, double volume,
                                              std::optional<AudioClockTime> startAt = std::nullopt) = 0;
    virtual QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString path,
                                                                              std::chrono::microseconds offset,
                                                                              double volume) = 0;
    virtual QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                      std::optional<AudioClockTime> startAt = std::nullopt) = 0;
    virtual QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) = 0;
    // Ends the playback that playPreparedLinkedAudio started with the handle, on the output frame of
    // `at` (absent: now); nothing when it has not started or has ended. Every other sound plays on.
    virtual void stopLinkedAudioPlayback(PreparedLinkedAudioHandle handle,
                                         std::optional<AudioClockTime> at = std::nullopt) = 0;

    // The output clock now (interpolated between output buffers). The click engine's run clock follows
    // it, so clicks and backing audio share one clock.
    virtual AudioClockTime audioClockNow() const = 0;
    // The constant delay between a time on the output clock and the frame that plays it; zero for an
    // engine that plays a sound as soon as it is asked to.
    virtual std::chrono::microseconds outputLatency() const { return std::chrono::microseconds(0); }
};

// Loads one sound of a click kit as a clip, for the offline export. (Beside it, from
// linked_audio_clip_loader.h: LinkedAudioClipLoader, which loads a song's backing audio as a clip.)
class ClickSoundClipLoader {
public:
    virtual ~ClickSoundClipLoader() = default;
    virtual QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet clickSoundSet, ClickSoundVariant variant) = 0;
};

}  // namespace orvanta
