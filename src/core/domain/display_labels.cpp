/*
 * Maps each value of Subdivision, AccentLevel, ClickSoundSet, AudioCueType and
 * SetlistTransitionStepType to a fixed English label. No switch has a default, so a value outside
 * the listed enumerators falls through to an empty string.
 */
#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/setlist_transition_step.h"
#include "core/domain/subdivision.h"

namespace orvanta {

// The display texts the screens show for the enums, kept in one place beside their stored names.

QString displayLabel(Subdivision subdivision) {
    // The label comes from the underlying value, not from a name: 0 gives "Off" and 3 gives "+3".
    // Reordering Subdivision's enumerators changes the labels.
    const int index = static_cast<int>(subdivision);
    return index == 0 ? QStringLiteral("Off") : QStringLiteral("+%1").arg(index);
}

QString displayLabel(AccentLevel level) {
    switch (level) {
        case AccentLevel::high: return QStringLiteral("H");
        case AccentLevel::normal: return QStringLiteral("N");
        case AccentLevel::low: return QStringLiteral("L");
        case AccentLevel::mute: return QStringLiteral("M");
    }
    // Reached only for a value cast from outside the enumerators.
    return {};
}

QString displayLabel(ClickSoundSet set) {
    switch (set) {
        case ClickSoundSet::tock: return QStringLiteral("Tock");
        case ClickSoundSet::blip: return QStringLiteral("Blip");
        case ClickSoundSet::drumKit: return QStringLiteral("Drum Kit");
        case ClickSoundSet::hype: return QStringLiteral("Hype");
        case ClickSoundSet::metalKit: return QStringLiteral("Metal Kit");
        case ClickSoundSet::mightyKit: return QStringLiteral("Mighty Kit");
    }
    // As above, an unlisted value gives an empty label.
    return {};
}

QString displayLabel(AudioCueType type) {
    switch (type) {
        case AudioCueType::intervalSignal: return QStringLiteral("Interval signal");
        case AudioCueType::maxSignal: return QStringLiteral("Max signal");
        case AudioCueType::lowPulse: return QStringLiteral("Low pulse");
        case AudioCueType::midPulse: return QStringLiteral("Mid pulse");
        case AudioCueType::highPulse: return QStringLiteral("High pulse");
        case AudioCueType::voice: return QStringLiteral("Voice");
        case AudioCueType::customFile: return QStringLiteral("Custom file");
    }
    // Same empty fallback for an out-of-range cue type.
    return {};
}

QString displayLabel(SetlistTransitionStepType type) {
    switch (type) {
        case SetlistTransitionStepType::countInBars: return QStringLiteral("Count-in bars");
        case SetlistTransitionStepType::pauseTimer: return QStringLiteral("Pause timer");
        // The manual step's label differs from its stored name.
        case SetlistTransitionStepType::manual: return QStringLiteral("Manual wait");
        case SetlistTransitionStepType::audio: return QStringLiteral("Audio cue");
    }
    // Same empty fallback for an out-of-range step type.
    return {};
}

}  // namespace orvanta
