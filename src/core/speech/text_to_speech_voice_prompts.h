#pragma once

#include "core/audio/audio_engine_voice_prompts.h"
#include "core/speech/text_to_speech_client.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

// The engine's voice prompts over the text-to-speech client: speaking waits for the end of
// the utterance; each voice identifier resolves once per engine life to a voice and a
// language, falling back to the first American English voice.
class TextToSpeechVoicePrompts final : public AudioEngineVoicePrompts {
public:
    explicit TextToSpeechVoicePrompts(std::shared_ptr<TextToSpeechClient> client);

    QCoro::Task<void> speakCue(QString text, std::optional<QString> voiceIdentifier) override;
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override;
    QCoro::Task<void> stopSpeaking() override;
    void forget() override;

private:
    struct ResolvedVoiceSelection {
        QString language;
        std::optional<TextToSpeechVoice> voice;
    };

    QCoro::Task<void> ensureSpeechReady();
    QCoro::Task<const std::vector<TextToSpeechVoice>*> availableVoices();
    QCoro::Task<ResolvedVoiceSelection> resolveVoice(const std::optional<QString>& identifier);

    std::shared_ptr<TextToSpeechClient> client_;
    bool speechReady_ = false;
    std::optional<std::vector<TextToSpeechVoice>> voices_;
    // Keyed by identifier; the absent identifier has its own entry.
    QHash<QString, ResolvedVoiceSelection> resolved_;
    std::optional<ResolvedVoiceSelection> resolvedWithoutIdentifier_;
};

}  // namespace orvanta
