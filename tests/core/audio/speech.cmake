orvanta_test(orvanta_speech_test
  SOURCES
    text_to_speech_client_test.cpp
    text_to_speech_voice_prompts_test.cpp
    espeak_synthesizer_test.cpp
  DEPS orvanta_speech)
