/*
 * Builds the audio services the registry hands out: a native audio client, a system playback
 * session, the desktop engine over both, a device service chosen by app variant, a foreground
 * playback service and a tap-tempo detector. Entries that need another service fetch it through
 * the registry, so the engine and the desktop device service take the client from
 * soLoudClientProvider rather than making their own.
 */
#include "app/state/audio_entries.h"

#include "app/registry/registry.h"
#include "app/state/app_variant.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/soloud_audio_device_service.h"
#include "core/audio/stub_audio_device_service.h"
#include "core/audio/system_audio_playback_session.h"
#include "core/playback/desktop_audio_engine.h"

namespace orvanta {

const Provider<SoLoudClient> soLoudClientProvider{QStringLiteral("soLoudClientProvider"),
                                                  [](Registry&) { return std::make_shared<NativeSoLoudClient>(); }};

const Provider<AudioPlaybackSession> audioPlaybackSessionProvider{
    QStringLiteral("audioPlaybackSessionProvider"),
    [](Registry&) { return std::make_shared<SystemAudioPlaybackSession>(); }};

const Provider<IAudioEngine> audioEngineProvider{
    QStringLiteral("audioEngineProvider"), [](Registry& registry) -> std::shared_ptr<IAudioEngine> {
        // The engine is built from the session and the client, with no variant check, so mobile
        // and desktop get the same engine.
        return makeDesktopAudioEngine(registry.get(audioPlaybackSessionProvider), registry.get(soLoudClientProvider));
    }};

const Provider<IAudioDeviceService> audioDeviceServiceProvider{
    QStringLiteral("audioDeviceServiceProvider"), [](Registry& registry) -> std::shared_ptr<IAudioDeviceService> {
        // Mobile gets the stub and never pulls the engine or the client from here. The desktop
        // service takes both, so reading this entry on desktop also builds the engine.
        if (registry.read(appVariantProvider) == AppVariant::mobile) return std::make_shared<StubAudioDeviceService>();
        return std::make_shared<SoLoudAudioDeviceService>(registry.get(soLoudClientProvider),
                                                          registry.get(audioEngineProvider));
    }};

const Provider<ForegroundPlaybackService> foregroundPlaybackServiceProvider{
    QStringLiteral("foregroundPlaybackServiceProvider"),
    [](Registry&) { return std::make_shared<PlatformForegroundPlaybackService>(false, false); }};

const Provider<TapTempoDetector> tapTempoDetectorProvider{
    QStringLiteral("tapTempoDetectorProvider"),
    [](Registry&) { return std::make_shared<TapTempoDetector>(std::make_shared<SystemTapTempoClock>()); }};

}  // namespace orvanta
