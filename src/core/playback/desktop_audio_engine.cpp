/*
 * Assembles the desktop SoLoud audio engine, filling in a default session and client when none is
 * given.
 */
#include "core/playback/desktop_audio_engine.h"

#include "core/speech/espeak_speech_service.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/system_audio_playback_session.h"
#include "core/playback/soloud_linked_audio_playback.h"
#include "core/speech/text_to_speech_client.h"
#include "core/speech/text_to_speech_voice_prompts.h"

namespace orvanta {

std::shared_ptr<SoLoudAudioEngine> makeDesktopAudioEngine(std::shared_ptr<AudioPlaybackSession> session,
                                                          std::shared_ptr<SoLoudClient> client) {
    if (!session) session = std::make_shared<SystemAudioPlaybackSession>();
    if (!client) client = std::make_shared<NativeSoLoudClient>();
    // One client is shared by the espeak speech service, the linked-audio playback and the engine
    // itself, so all three go through the same mixer.
    auto speech = std::make_shared<PlatformTextToSpeechClient>(std::make_shared<EspeakSpeechService>(client));
    SoLoudAudioEngine::Companions companions;
    // The companions are built before the engine, which takes ownership of them through unique
    // pointers.
    companions.voicePrompts = std::make_unique<TextToSpeechVoicePrompts>(std::move(speech));
    companions.linkedAudio = std::make_unique<SoLoudLinkedAudioPlayback>(client);
    return std::make_shared<SoLoudAudioEngine>(std::move(session), std::move(client), std::move(companions));
}

}  // namespace orvanta
