#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QCoro/QCoroTask>

namespace orvanta {

// The platform's speech service, as the text-to-speech client talks to it. getVoices
// answers a list of maps with the texts "name", "locale" and, when the voice has one,
// "identifier"; setVoice takes such a map. On the desktop our own implementation
// synthesises speech and plays it through the audio output.
class SpeechService {
public:
    virtual ~SpeechService() = default;
    virtual QCoro::Task<QVariant> getVoices() = 0;
    virtual QCoro::Task<void> setLanguage(QString language) = 0;
    virtual QCoro::Task<void> setVoice(QVariantMap voice) = 0;
    virtual QCoro::Task<void> speak(QString text) = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> awaitSpeakCompletion(bool wait) = 0;
};

}  // namespace orvanta
