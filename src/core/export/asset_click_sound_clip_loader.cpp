/*
 * Loads a click sound for export from the application's Qt resources. The sound set's asset path
 * is opened under ":/", decoded as WAVE and made stereo. loadClip runs the same synchronous load
 * inside a coroutine.
 */
#include "core/export/asset_click_sound_clip_loader.h"

#include "core/audio/click_sound_set_assets.h"
#include "core/export/export_audio_clip_utils.h"
#include "core/decoding/wave_file_decoder.h"
#include "core/errors/orvanta_error.h"

#include <QFile>

namespace orvanta {

ExportAudioClip AssetClickSoundClipLoader::loadNow(ClickSoundSet clickSoundSet, ClickSoundVariant variant) {
    const QString asset = ClickSoundSetAssets::forSoundSet(clickSoundSet).pathFor(variant);
    QFile file(QStringLiteral(":/") + asset);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Click sound asset not found: %1").arg(asset));
    const QByteArray bytes = file.readAll();
    // Decoding and stereo-conversion errors are rethrown as FormatError naming the asset, so a bad
    // file stays distinct from a missing one (IoError).
    try {
        return ensureStereo(WaveFileDecoder().decode(bytes));
    } catch (const OrvantaError& e) {
        throw FormatError(QStringLiteral("Click sound asset %1 cannot be decoded: %2").arg(asset, e.text()));
    }
}

QCoro::Task<ExportAudioClip> AssetClickSoundClipLoader::loadClip(ClickSoundSet clickSoundSet,
                                                                  ClickSoundVariant variant) {
    co_return loadNow(clickSoundSet, variant);
}

}  // namespace orvanta
