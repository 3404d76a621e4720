#pragma once

#include "core/speech/speech_service.h"
#include "core/domain/text_to_speech_voice.h"

#include <QString>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

// The audio engine's door to the speech service; every operation is asynchronous.
class TextToSpeechClient {
public:
    virtual ~TextToSpeechClient() = default;
    virtual QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() = 0;
    virtual QCoro::Task<void> setLanguage(QString language) = 0;
    virtual QCoro::Task<void> setVoice(TextToSpeechVoice voice) = 0;
    // Completes at the end of the utterance once awaitSpeakCompletion(true) was set,
    // otherwise when the request was accepted.
    virtual QCoro::Task<void> speak(QString text) = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> awaitSpeakCompletion(bool wait) = 0;
};

// Over the platform's speech service: checks the voice payload it returns and passes
// everything else through unchanged.
class PlatformTextToSpeechClient final : public TextToSpeechClient {
public:
    explicit PlatformTextToSpeechClient(std::shared_ptr<SpeechService> service);

    QCoro::Task<std::vector<TextToSpeechVoice>> getVoices() override;
    QCoro::Task<void> setLanguage(QString language) override;
    QCoro::Task<void> setVoice(TextToSpeechVoice voice) override;
    QCoro::Task<void> speak(QString text) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> awaitSpeakCompletion(bool wait) override;

    // The checks of getVoices, on a payload as the service returns it.
    static std::vector<TextToSpeechVoice> parseVoices(const QVariant& payload);

private:
    std::shared_ptr<SpeechService> service_;
};

}  // namespace orvanta
