# Speech for voice prompts (espeak-ng, played through the audio output), the
# text-to-speech client over it, and the foreground playback service.
orvanta_library(orvanta_speech
  SOURCES
    espeak_synthesizer.cpp
    text_to_speech_client.cpp
  DEPS orvanta_base PkgConfig::ESPEAK_NG PkgConfig::SOXR Qt6::Core Qt6::Concurrent QCoro6::Core)

# The engine's voice prompts over the text-to-speech client.
target_sources(orvanta_speech PRIVATE text_to_speech_voice_prompts.cpp)
