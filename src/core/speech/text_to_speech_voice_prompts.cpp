/*
 * Plays spoken cues through the text-to-speech client. Each speakCue first checks the text, then
 * switches on end-of-utterance waiting once, resolves the voice identifier to a language and
 * optional voice, and sets both before speaking. The ready flag, the voice list and the
 * resolutions are cached across calls and shared by speakCue and getAvailableVoices. forget drops
 * every cache, so the next call starts over from initialisation.
 */
#include "core/speech/text_to_speech_voice_prompts.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

namespace orvanta {
namespace {
const Logger log(QStringLiteral("SoLoudAudioEngine"));

// Treats "en_US", "EN-us" and "en-US" alike. Other English locales such as "en-GB" do not match.
bool isAmericanEnglish(const TextToSpeechVoice& voice) {
    return QString(voice.locale).replace(QLatin1Char('_'), QLatin1Char('-')).toLower() == QLatin1String("en-us");
}
}  // namespace

TextToSpeechVoicePrompts::TextToSpeechVoicePrompts(std::shared_ptr<TextToSpeechClient> client)
    : client_(std::move(client)) {}

// The flag is set only after the call succeeds, so a failed initialisation is tried again on the
// next cue or voice listing. The client's error is logged and rethrown as StateError with its
// text.
QCoro::Task<void> TextToSpeechVoicePrompts::ensureSpeechReady() {
    if (speechReady_) co_return;
    try {
        co_await client_->awaitSpeakCompletion(true);
    } catch (const std::exception& error) {
        log.severe(QStringLiteral("Text-to-speech initialization failed."), error);
        throw StateError(QStringLiteral("Text-to-speech is not available on this device: %1").arg(errorText(error)));
    }
    speechReady_ = true;
}

QCoro::Task<const std::vector<TextToSpeechVoice>*> TextToSpeechVoicePrompts::availableVoices() {
    // A failed read stores nothing, so the next call asks again.
    if (!voices_) voices_ = co_await client_->getVoices();
    co_return &*voices_;
}

QCoro::Task<TextToSpeechVoicePrompts::ResolvedVoiceSelection> TextToSpeechVoicePrompts::resolveVoice(
    const std::optional<QString>& identifier) {
    // Copies: gcc 12 moves from a member named in co_return, which would empty the kept resolution.
    if (!identifier && resolvedWithoutIdentifier_) co_return ResolvedVoiceSelection(*resolvedWithoutIdentifier_);
    if (identifier && resolved_.contains(*identifier)) co_return resolved_.value(*identifier);

    const auto* voices = co_await availableVoices();
    std::optional<TextToSpeechVoice> match;
    // An empty identifier skips the search and takes the fallback. It is still cached in resolved_
    // under "", apart from the absent identifier's entry.
    if (identifier && !identifier->isEmpty()) {
        for (const auto& voice : *voices) {
            if (voice.identifier == *identifier) {
                match = voice;
                break;
            }
        }
    }
    ResolvedVoiceSelection selection;
    if (match) {
        selection = {match->locale, match};
    } else {
        std::optional<TextToSpeechVoice> fallback;
        for (const auto& voice : *voices) {
            if (isAmericanEnglish(voice)) {
                fallback = voice;
                break;
            }
        }
        // With no American English voice installed, the language is still "en-US" and no voice is
        // set, so the service keeps whatever voice it has.
        selection = {fallback ? fallback->locale : QStringLiteral("en-US"), fallback};
    }
    if (identifier) {
        // An identifier with no matching voice caches the fallback, so that identifier keeps the
        // fallback until forget() runs.
        resolved_.insert(*identifier, selection);
    } else {
        resolvedWithoutIdentifier_ = selection;
    }
    co_return selection;
}

QCoro::Task<void> TextToSpeechVoicePrompts::speakCue(QString text, std::optional<QString> voiceIdentifier) {
    // Whitespace-only text is rejected before any service call.
    if (text.trimmed().isEmpty()) {
        throw ArgumentError(QStringLiteral("text"), QStringLiteral("Voice cue text must not be empty."), text);
    }
    co_await ensureSpeechReady();
    const auto selection = co_await resolveVoice(voiceIdentifier);
    // The language is set on every cue, even when the resolution came from the cache, while
    // setVoice is called only when a voice was found.
    co_await client_->setLanguage(selection.language);
    if (selection.voice) co_await client_->setVoice(*selection.voice);
    co_await client_->speak(text);
}

QCoro::Task<std::vector<TextToSpeechVoice>> TextToSpeechVoicePrompts::getAvailableVoices() {
    co_await ensureSpeechReady();
    const auto* voices = co_await availableVoices();
    std::vector<TextToSpeechVoice> listed;
    // Voices without an identifier are left out, since resolveVoice can only pick a voice by its
    // identifier.
    for (const auto& voice : *voices)
        if (voice.identifier) listed.push_back(voice);
    co_return listed;
}

QCoro::Task<void> TextToSpeechVoicePrompts::stopSpeaking() { co_await client_->stop(); }

// Synchronous and does not stop speech in progress; it only makes the next cue repeat
// initialisation, the voice read and resolution.
void TextToSpeechVoicePrompts::forget() {
    speechReady_ = false;
    voices_.reset();
    resolved_.clear();
    resolvedWithoutIdentifier_.reset();
}

}  // namespace orvanta
