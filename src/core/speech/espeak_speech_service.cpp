#include "core/speech/espeak_speech_service.h"

#include "core/speech/espeak_synthesizer.h"

#include "core/files/run_on_worker.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

// espeak-ng runs off the UI loop through runOnWorker, whose hand-over the thread sanitizer sees;
// the synthesizer's own lock keeps its calls one at a time.
EspeakSpeechService::EspeakSpeechService(std::shared_ptr<SoLoudClient> client) : client_(std::move(client)) {
    voiceEndedSubscription_ =
        client_->voiceEnded().subscribe([this](const SoLoudVoiceHandle& voice) { onVoiceEnded(voice); });
}

EspeakSpeechService::~EspeakSpeechService() {
    voiceEndedSubscription_.cancel();
    finishCurrent();
}

QCoro::Task<QVariant> EspeakSpeechService::getVoices() {
    auto reading = runOnWorker([] { return EspeakSynthesizer::voices(); });
    const QVariantList voices = co_await reading;
    co_return QVariant(voices);
}

QCoro::Task<void> EspeakSpeechService::setLanguage(QString language) {
    language_ = std::move(language);
    co_return;
}

QCoro::Task<void> EspeakSpeechService::setVoice(QVariantMap voice) {
    const auto identifier = voice.value(QStringLiteral("identifier")).toString();
    voiceIdentifier_ = identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier);
    co_return;
}

QCoro::Task<void> EspeakSpeechService::awaitSpeakCompletion(bool wait) {
    // Loading the speech data here lets a missing installation surface before the first cue.
    auto loading = runOnWorker([] { EspeakSynthesizer::ensureReady(); });
    co_await loading;
    awaitCompletion_ = wait;
}

QCoro::Task<void> EspeakSpeechService::speak(QString text) {
    finishCurrent();
    const quint64 generation = ++generation_;
    const QString language = language_;
    const auto identifier = voiceIdentifier_;
    // The future is a statement of its own: gcc 12 destroys temporaries of a co_await
    // expression twice when the expression holds a lambda with captures.
    auto synthesis = runOnWorker([text, language, identifier] {
        return EspeakSynthesizer::synthesize(text, language, identifier);
    });
    const ExportAudioClip clip = co_await synthesis;
    // Stopped, or replaced by a newer utterance, while it was being synthesised.
    if (generation != generation_ || clip.frameCount() == 0) co_return;

    const SoLoudSourceHandle source = client_->loadClip(clip);
    SoLoudVoiceHandle voice;
    try {
        voice = client_->play(source, 1.0, SoLoudPlayOptions{.ignoresMasterVolume = true});
    } catch (...) {
        client_->releaseSource(source);
        throw;
    }
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    current_ = Utterance{source, voice, finished};
    if (!awaitCompletion_) co_return;
    co_await finished->future();
}

QCoro::Task<void> EspeakSpeechService::stop() {
    ++generation_;
    finishCurrent();
    co_return;
}

void EspeakSpeechService::finishCurrent() {
    if (!current_) return;
    const Utterance utterance = *current_;
    current_.reset();
    // Releasing the transient source also silences its voice if it is still speaking.
    client_->releaseSource(utterance.source);
    utterance.finished->finish();
}

void EspeakSpeechService::onVoiceEnded(SoLoudVoiceHandle voice) {
    if (current_ && current_->voice == voice) finishCurrent();
}

}  // namespace orvanta
