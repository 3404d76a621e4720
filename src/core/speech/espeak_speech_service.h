#pragma once

#include "core/async/subscription.h"
#include "core/audio/soloud_client.h"
#include "core/speech/speech_service.h"

#include <QFuture>
#include <QPromise>

#include <memory>
#include <optional>

namespace orvanta {

// The desktop's speech service: espeak-ng synthesises each utterance on the speech thread
// and the audio client plays it as a transient source, so prompts follow the selected
// output device. A new utterance stops one still speaking (whose speak() then completes
// normally), so a cue always sounds at its bar instead of queueing.
class EspeakSpeechService final : public SpeechService {
public:
    explicit EspeakSpeechService(std::shared_ptr<SoLoudClient> client);
    ~EspeakSpeechService() override;

    QCoro::Task<QVariant> getVoices() override;
    QCoro::Task<void> setLanguage(QString language) override;
    QCoro::Task<void> setVoice(QVariantMap voice) override;
    QCoro::Task<void> speak(QString text) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> awaitSpeakCompletion(bool wait) override;

private:
    struct Utterance {
        SoLoudSourceHandle source;
        SoLoudVoiceHandle voice;
        std::shared_ptr<QPromise<void>> finished;
    };

    void finishCurrent();
    void onVoiceEnded(SoLoudVoiceHandle voice);

    std::shared_ptr<SoLoudClient> client_;
    QString language_ = QStringLiteral("en-US");
    std::optional<QString> voiceIdentifier_;
    bool awaitCompletion_ = false;
    quint64 generation_ = 0;
    std::optional<Utterance> current_;
    Subscription voiceEndedSubscription_;
};

}  // namespace orvanta
