#pragma once

#include "core/audio/i_audio_engine.h"

namespace orvanta {

// Loads a click kit's sample from the application's bundled assets (Qt resources) as a stereo
// clip at the sample's own rate; the click augmenter resamples it.
class AssetClickSoundClipLoader final : public ClickSoundClipLoader {
public:
    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet clickSoundSet, ClickSoundVariant variant) override;

    // The same, synchronously: reads ":/<asset path>" and decodes it.
    static ExportAudioClip loadNow(ClickSoundSet clickSoundSet, ClickSoundVariant variant);
};

}  // namespace orvanta
