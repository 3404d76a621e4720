#pragma once

#include "core/audio/i_audio_engine.h"
#include "core/click/metronome_beat_tick.h"
#include "core/click/metronome_click_engine_config.h"
#include "core/domain/accent_level.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/subdivision.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace orvanta {

// What the live screen plays when it has no per-bar sequence, and how it sounds.
struct LiveMetronomeTransportConfig {
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    Subdivision subdivision = Subdivision::one;
    std::vector<AccentLevel> accentPattern;
    ClickSoundSet clickSoundSet = ClickSoundSet::tock;
    int masterVolumePercent = 80;  // 0..100

    friend bool operator==(const LiveMetronomeTransportConfig&, const LiveMetronomeTransportConfig&) = default;
};

// How the live screen starts and stops the click. All on the UI loop.
class LiveMetronomeTransport {
public:
    using TickCallback = std::function<void(const MetronomeBeatTick&)>;

    virtual ~LiveMetronomeTransport() = default;

    // Prepares the audio engine and starts the click; the first pulse has sounded and been reported
    // when it completes. beatmapSequence holds one configuration per played bar from the start bar on.
    virtual QCoro::Task<void> start(LiveMetronomeTransportConfig config, TickCallback onTick,
                                    std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence =
                                        std::nullopt) = 0;
    // Stops the click, and cancels a start still in progress; harmless when idle.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // Stops the click, then every sound of the audio engine.
    virtual QCoro::Task<void> stopAllAudio() = 0;

    // Changes the click's settings from the next pulse on, keeping its grid (a tempo step, a landing bar).
    virtual void retune(const MetronomeClickEngineConfig& config,
                        std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence = std::nullopt) = 0;

    // The output-clock time of the pulse being reported (during a tick) or last reported, so that a cue
    // or the backing audio can start on the frame of that click. Absent while the click is not running.
    virtual std::optional<AudioClockTime> currentPulseTime() const = 0;
};

}  // namespace orvanta
