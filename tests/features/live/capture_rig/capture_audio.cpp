#include "capture_audio.h"

#include "app/state/audio_entries.h"
#include "app/state/ui_scheduler_entry.h"
#include "core/audio/fakes/burst_click_kit_client.h"
#include "core/audio/native_soloud_client.h"
#include "support/app/test_app_registry.h"

namespace orvanta::testing {

CaptureAudio::CaptureAudio() {
    auto backend = std::make_unique<mixer::CaptureOutputBackend>(static_cast<std::size_t>(kSeconds * 44100.0));
    recording = backend->recording();
    // A device with 100 ms more latency than the sound card's default: every click and the backing still
    // land on their exact frames, but a UI loop stalled by a busy machine places them in time.
    mixer::MixerOptions options;
    options.marginFrames = 4410;
    mixer = std::make_shared<mixer::Mixer>(std::move(backend), options);
}

const Provider<CaptureAudio> captureAudioProvider{QStringLiteral("captureAudioProvider"),
                                                  [](Registry&) { return std::make_shared<CaptureAudio>(); }};

void useCaptureAudio(RegistryOverrides& overrides) {
    TestAppRegistry::useApplicationAudio(overrides);
    overrides.build(uiSchedulerProvider, uiSchedulerProvider.build())
        .build(soLoudClientProvider, [](Registry& registry) -> std::shared_ptr<SoLoudClient> {
            auto native = std::make_shared<NativeSoLoudClient>(registry.read(captureAudioProvider).mixer);
            return std::make_shared<BurstClickKitClient>(std::move(native));
        });
}

}  // namespace orvanta::testing
