/*
 * Wraps the espeak-ng engine behind one process-wide mutex. Each entry point takes the lock and
 * initialises the engine once in synchronous mode, with a callback that appends samples to the
 * vector passed as user data. It then lists voices or synthesises text. Synthesised 16-bit samples
 * are converted to floats and resampled with soxr to the fixed output rate, outside the lock, to
 * form a mono clip.
 */
#include "core/speech/espeak_synthesizer.h"

#include "core/errors/orvanta_error.h"

#include <espeak-ng/speak_lib.h>
#include <soxr.h>

#include <QVariantMap>

#include <mutex>
#include <vector>

namespace orvanta {
namespace {

// A function-local static is constructed on first use in a thread-safe way, so every caller shares
// one mutex.
std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

// Zero means the engine is not initialised; otherwise it holds the engine's reported rate.
int nativeSampleRate = 0;  // guarded by engineMutex

// Appends each chunk to the std::vector<short> passed as user data to espeak_Synth; a null buffer
// or a zero count adds nothing.
int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events && events->user_data) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;  // continue
}

void initializeLocked() {
    // Only a successful initialisation sets the rate, so a failed one is retried on the next call.
    if (nativeSampleRate > 0) return;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) throw StateError(QStringLiteral("Speech data could not be loaded."));
    espeak_SetSynthCallback(collectSamples);
    nativeSampleRate = rate;
}

// The first language of an espeak-ng voice entry: a priority byte, then the name.
QString firstLanguage(const espeak_VOICE* voice) {
    // An empty language list yields an empty string, which voices() then skips.
    if (!voice->languages || voice->languages[0] == 0) return {};
    return QString::fromUtf8(voice->languages + 1);
}

// "en-us" -> "en-US", as locales are usually written.
QString localeOf(const QString& language) {
    auto parts = language.split(QLatin1Char('-'));
    // Only a two-letter second part is upper-cased, so "zh-yue" stays unchanged.
    if (parts.size() >= 2 && parts[1].size() == 2) parts[1] = parts[1].toUpper();
    return parts.join(QLatin1Char('-'));
}

std::vector<float> resample(const std::vector<short>& input, int fromRate) {
    std::vector<float> floats(input.size());
    // Dividing by 32768 maps full-scale shorts into [-1, 1): -32768 becomes -1.0 and 32767 just
    // under 1.0.
    for (std::size_t i = 0; i < input.size(); ++i) floats[i] = static_cast<float>(input[i]) / 32768.0f;
    if (fromRate == EspeakSynthesizer::outputSampleRate || floats.empty()) return floats;
    const double ratio = static_cast<double>(EspeakSynthesizer::outputSampleRate) / fromRate;
    // With a ratio of 2, 1000 input samples get room for 2016 output frames; the 16 spare frames
    // absorb rounding.
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(floats.size()) * ratio) + 16);
    std::size_t produced = 0;
    const auto quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_error_t error = soxr_oneshot(fromRate, EspeakSynthesizer::outputSampleRate, 1, floats.data(),
                                            floats.size(), nullptr, out.data(), out.size(), &produced, nullptr,
                                            &quality, nullptr);
    if (error) throw StateError(QStringLiteral("Speech could not be resampled: %1").arg(QString::fromUtf8(error)));
    // soxr reports how many frames it wrote, and the buffer is trimmed to that count.
    out.resize(produced);
    return out;
}

}  // namespace

void EspeakSynthesizer::ensureReady() {
    std::lock_guard lock(engineMutex());
    initializeLocked();
}

QVariantList EspeakSynthesizer::voices() {
    std::lock_guard lock(engineMutex());
    initializeLocked();
    QVariantList payload;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE* voice = list[i];
        // A null identifier becomes an empty string, which the check below drops.
        const QString identifier = QString::fromUtf8(voice->identifier ? voice->identifier : "");
        // Voices that need external diphone data cannot speak here.
        if (identifier.startsWith(QLatin1String("mb/"))) continue;
        const QString language = firstLanguage(voice);
        if (!voice->name || language.isEmpty() || identifier.isEmpty()) continue;
        payload.append(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(voice->name)},
                                   {QStringLiteral("locale"), localeOf(language)},
                                   {QStringLiteral("identifier"), identifier}});
    }
    return payload;
}

ExportAudioClip EspeakSynthesizer::synthesize(const QString& text, const QString& language,
                                              const std::optional<QString>& voiceIdentifier) {
    std::vector<short> samples;
    int rate = 0;
    {
        std::lock_guard lock(engineMutex());
        initializeLocked();
        bool selected = false;
        // An explicit voice wins; an empty or unknown identifier falls back to choosing by
        // language.
        if (voiceIdentifier && !voiceIdentifier->isEmpty()) {
            selected = espeak_SetVoiceByName(voiceIdentifier->toUtf8().constData()) == EE_OK;
        }
        if (!selected) {
            // Lower-cases and swaps underscores, turning "en_US" into "en-us" for the property
            // lookup.
            const QByteArray languageName = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).toUtf8();
            espeak_VOICE spec{};
            spec.languages = languageName.constData();
            // If no voice matches the language, the "en-us" voice is selected by name instead.
            if (espeak_SetVoiceByProperties(&spec) != EE_OK) espeak_SetVoiceByName("en-us");
        }
        const QByteArray utf8 = text.toUtf8();
        // The size includes the terminating null byte, and &samples is the user data that
        // collectSamples appends to.
        const espeak_ERROR result = espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0,
                                                 POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
        if (result != EE_OK) throw StateError(QStringLiteral("Speech synthesis failed."));
        // Waits until all output has reached the callback before the rate is read and the lock
        // released.
        espeak_Synchronize();
        rate = nativeSampleRate;
    }
    // Resampling runs after the lock is released, so other callers can use the engine meanwhile.
    return ExportAudioClip(resample(samples, rate), outputSampleRate, 1);
}

}  // namespace orvanta
