/*
 * Turns a click sound set into its folder name and the four sample paths inside that folder, and
 * picks one of those paths by variant.
 */
#include "core/audio/click_sound_set_assets.h"

namespace orvanta {

QString ClickSoundSetAssets::folderName(ClickSoundSet set) {
    switch (set) {
    case ClickSoundSet::tock: return QStringLiteral("tock");
    case ClickSoundSet::blip: return QStringLiteral("blip");
    case ClickSoundSet::drumKit: return QStringLiteral("drum_kit");
    case ClickSoundSet::hype: return QStringLiteral("hype");
    case ClickSoundSet::metalKit: return QStringLiteral("metal_kit");
    case ClickSoundSet::mightyKit: return QStringLiteral("mighty_kit");
    }
    // A value outside the enumerators falls back to the tock kit.
    return QStringLiteral("tock");
}

ClickSoundSetAssets ClickSoundSetAssets::forSoundSet(ClickSoundSet set) {
    const QString folder = folderName(set);
    // Both %1 take the folder, so drumKit yields
    // assets/audio/click_kits/drum_kit/drum_kit_accent_high.wav and so on.
    const QString prefix = QStringLiteral("assets/audio/click_kits/%1/%1_").arg(folder);
    return {prefix + "accent_high.wav", prefix + "accent_low.wav", prefix + "normal.wav", prefix + "subdivision.wav"};
}

// The reference points into this struct and is valid only while the struct lives; an unknown
// variant yields the normal path.
const QString& ClickSoundSetAssets::pathFor(ClickSoundVariant variant) const {
    switch (variant) {
    case ClickSoundVariant::accentHigh: return accentHigh;
    case ClickSoundVariant::accentLow: return accentLow;
    case ClickSoundVariant::normal: return normal;
    case ClickSoundVariant::subdivision: return subdivision;
    }
    return normal;
}

}  // namespace orvanta
