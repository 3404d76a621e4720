#pragma once

#include "app/registry/provider.h"
#include "app/registry/registry.h"
#include "core/audio/mixer/capture_output_backend.h"
#include "core/audio/mixer/mixer.h"

#include <memory>

namespace orvanta::testing {

// The output of a capture run: the mixer on a capture backend, whose recording keeps every frame
// from the moment the engine opens it, so a frame index is a time.
struct CaptureAudio {
    static constexpr double kSeconds = 120.0;  // what the recording can hold

    CaptureAudio();

    std::shared_ptr<mixer::CaptureOutputBackend::Recording> recording;
    std::shared_ptr<mixer::Mixer> mixer;
};

extern const Provider<CaptureAudio> captureAudioProvider;

// For TestAppRegistry's `extra`: the application's own audio engine, playback session, device
// service and UI timers, with the player on the capture mixer and the click kits as bursts.
void useCaptureAudio(RegistryOverrides& overrides);

}  // namespace orvanta::testing
