#pragma once

#include "core/domain/click_sound_set.h"

#include <QString>

namespace orvanta {

// The asset paths of a click kit's four samples,
// "assets/audio/click_kits/<folder>/<folder>_<variant>.wav".
struct ClickSoundSetAssets {
    QString accentHigh;
    QString accentLow;
    QString normal;
    QString subdivision;

    static ClickSoundSetAssets forSoundSet(ClickSoundSet set);
    // "tock", "blip", "drum_kit", "hype", "metal_kit", "mighty_kit".
    static QString folderName(ClickSoundSet set);

    const QString& pathFor(ClickSoundVariant variant) const;

    friend bool operator==(const ClickSoundSetAssets&, const ClickSoundSetAssets&) = default;
};

}  // namespace orvanta
