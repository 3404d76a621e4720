#pragma once

#include "core/audio/audio_playback_session.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/audio/soloud_client.h"

#include <memory>

namespace orvanta {

// The desktop's audio engine: voice prompts spoken by espeak-ng through the audio output,
// users' audio files played from decoded sources within the memory budget.
std::shared_ptr<SoLoudAudioEngine> makeDesktopAudioEngine(std::shared_ptr<AudioPlaybackSession> session,
                                                          std::shared_ptr<SoLoudClient> client);

}  // namespace orvanta
