#pragma once

#include "core/domain/text_to_speech_voice.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// The audio engine's voice prompts: speaking cue texts and listing the speech voices. The engine
// calls these only while its output runs (it answers the not-running cases itself), and calls
// forget() when it is disposed, so that resolved voices and the voice list never outlive an engine life.
class AudioEngineVoicePrompts {
public:
    virtual ~AudioEngineVoicePrompts() = default;
    virtual QCoro::Task<void> speakCue(QString text, std::optional<QString> voiceIdentifier) = 0;
    virtual QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() = 0;
    // Stops an utterance that is being spoken; also called while the engine is not running.
    virtual QCoro::Task<void> stopSpeaking() = 0;
    virtual void forget() = 0;
};

}  // namespace orvanta
