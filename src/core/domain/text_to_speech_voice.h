#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace orvanta {

// A voice of the speech service. The locale is written as the service writes it (en-US or en_US).
struct TextToSpeechVoice {
    QString name;
    QString locale;
    std::optional<QString> identifier;

    // "<name> (<locale>)".
    QString displayLabel() const { return QStringLiteral("%1 (%2)").arg(name, locale); }

    friend bool operator==(const TextToSpeechVoice&, const TextToSpeechVoice&) = default;
};

inline size_t qHash(const TextToSpeechVoice& voice, size_t seed = 0) {
    return qHashMulti(seed, voice.name, voice.locale, voice.identifier.value_or(QString()),
                      voice.identifier.has_value());
}

}  // namespace orvanta
