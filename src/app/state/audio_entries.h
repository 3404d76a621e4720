#pragma once

#include "app/registry/provider.h"
#include "core/audio/audio_playback_session.h"
#include "core/audio/foreground_playback_service.h"
#include "core/audio/i_audio_device_service.h"
#include "core/audio/i_audio_engine.h"
#include "core/audio/soloud_client.h"
#include "core/timing/tap_tempo_detector.h"

namespace orvanta {

// The one audio client of the process; nothing else makes one (a second client would take the
// mixer's ended-voice reports away from this one).
extern const Provider<SoLoudClient> soLoudClientProvider;
extern const Provider<AudioPlaybackSession> audioPlaybackSessionProvider;
// The desktop engine (speech and file playback included) over the session and the client, on both
// variants. No dispose step: the shut-down paths dispose the engine.
extern const Provider<IAudioEngine> audioEngineProvider;
// Desktop: switches the output among the machine's devices; mobile: the system default only.
extern const Provider<IAudioDeviceService> audioDeviceServiceProvider;
extern const Provider<ForegroundPlaybackService> foregroundPlaybackServiceProvider;
// Taps timed on the monotonic clock.
extern const Provider<TapTempoDetector> tapTempoDetectorProvider;

}  // namespace orvanta
