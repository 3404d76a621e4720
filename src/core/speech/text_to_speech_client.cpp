/*
 * Turns the platform speech service into the audio engine's typed client. getVoices awaits the
 * service's raw payload and runs it through parseVoices, which either returns every voice or
 * throws StateError. setVoice does the reverse: it rebuilds the same "name"/"locale"/"identifier"
 * map the service hands out. Every other call is forwarded to the shared service unchanged.
 */
#include "core/speech/text_to_speech_client.h"

#include "core/errors/orvanta_error.h"

#include <QVariantList>

namespace orvanta {

PlatformTextToSpeechClient::PlatformTextToSpeechClient(std::shared_ptr<SpeechService> service)
    : service_(std::move(service)) {}

namespace {

// True only for a QString variant with at least one character. A number that could convert to text
// is rejected, and so is the invalid QVariant that map.value returns for a missing key.
bool isNonEmptyText(const QVariant& value) {
    return value.metaType().id() == QMetaType::QString && !value.toString().isEmpty();
}

}  // namespace

// The first bad entry throws and discards the whole list, so callers never get a partial list. For
// example, [{name:"A", locale:"en-US"}, {name:""}] fails on the second entry even though the first
// is valid.
std::vector<TextToSpeechVoice> PlatformTextToSpeechClient::parseVoices(const QVariant& payload) {
    if (payload.metaType().id() != QMetaType::QVariantList) {
        throw StateError(QStringLiteral("Text-to-speech service returned an invalid voices payload."));
    }
    const auto list = payload.toList();
    std::vector<TextToSpeechVoice> voices;
    voices.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& element : list) {
        if (element.metaType().id() != QMetaType::QVariantMap) {
            throw StateError(QStringLiteral("Text-to-speech service returned a malformed voice entry."));
        }
        const auto map = element.toMap();
        if (!isNonEmptyText(map.value(QStringLiteral("name")))) {
            throw StateError(QStringLiteral("Text-to-speech voice entry is missing a valid name."));
        }
        if (!isNonEmptyText(map.value(QStringLiteral("locale")))) {
            throw StateError(QStringLiteral("Text-to-speech voice entry is missing a valid locale."));
        }
        TextToSpeechVoice voice{map.value(QStringLiteral("name")).toString(),
                                map.value(QStringLiteral("locale")).toString(), std::nullopt};
        const auto identifier = map.value(QStringLiteral("identifier"));
        // A missing key (invalid QVariant) and a null value both mean "no identifier". Any other
        // value must be non-empty text, so an identifier of "" or 5 throws.
        if (identifier.isValid() && !identifier.isNull()) {
            if (!isNonEmptyText(identifier)) {
                throw StateError(QStringLiteral("Text-to-speech voice entry contains an invalid identifier."));
            }
            voice.identifier = identifier.toString();
        }
        voices.push_back(std::move(voice));
    }
    return voices;
}

QCoro::Task<std::vector<TextToSpeechVoice>> PlatformTextToSpeechClient::getVoices() {
    const auto payload = co_await service_->getVoices();
    co_return parseVoices(payload);
}

QCoro::Task<void> PlatformTextToSpeechClient::setLanguage(QString language) {
    co_await service_->setLanguage(std::move(language));
}

QCoro::Task<void> PlatformTextToSpeechClient::setVoice(TextToSpeechVoice voice) {
    // Uses the same keys parseVoices reads, so a voice from getVoices can be passed back to the
    // service as it came.
    QVariantMap map{{QStringLiteral("name"), voice.name}, {QStringLiteral("locale"), voice.locale}};
    if (voice.identifier) map.insert(QStringLiteral("identifier"), *voice.identifier);
    co_await service_->setVoice(std::move(map));
}

QCoro::Task<void> PlatformTextToSpeechClient::speak(QString text) { co_await service_->speak(std::move(text)); }

QCoro::Task<void> PlatformTextToSpeechClient::stop() { co_await service_->stop(); }

QCoro::Task<void> PlatformTextToSpeechClient::awaitSpeakCompletion(bool wait) {
    co_await service_->awaitSpeakCompletion(wait);
}

}  // namespace orvanta
