#pragma once

#include "core/audio/audio_playback_session.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/audio/soloud_client.h"

#include <memory>

namespace orvanta {

// The desktop's audio engine, the one way the application makes it: voice prompts spoken by
// espeak-ng through the audio output, users' audio files played from decoded sources within the
// memory budget. Without a session: the system's; without a client: the mixer on the default output.
std::shared_ptr<SoLoudAudioEngine> makeDesktopAudioEngine(std::shared_ptr<AudioPlaybackSession> session = nullptr,
                                                          std::shared_ptr<SoLoudClient> client = nullptr);

}  // namespace orvanta
