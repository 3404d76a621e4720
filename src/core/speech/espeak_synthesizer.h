#pragma once

#include "core/domain/export_audio_clip.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace orvanta {

// Speech synthesis with espeak-ng, to 44,100 Hz mono PCM. espeak-ng keeps global state,
// so every call is serialised; callers run it on the speech thread, never the UI loop.
class EspeakSynthesizer {
public:
    static constexpr int outputSampleRate = 44100;

    // Loads the speech data once; throws StateError when it is missing.
    static void ensureReady();
    // The installed voices as the speech service's payload: maps of "name", "locale", "identifier".
    static QVariantList voices();
    // Speaks text with the voice of that identifier, or else the best voice for the language.
    static ExportAudioClip synthesize(const QString& text, const QString& language,
                                      const std::optional<QString>& voiceIdentifier);
};

}  // namespace orvanta
