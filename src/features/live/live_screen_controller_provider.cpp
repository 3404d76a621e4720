/*
 * Registers three registry providers for live playback: the metronome transport over the audio
 * engine, the plan loader over the song repository, and the live screen controller. The controller
 * provider gathers its services from other registry entries and wraps the mixer and metronome
 * screen controller in lambdas, so volume factors, practice settings and interval settings are
 * read fresh at each call. It builds the controller with the notifier's current context, then
 * connects the context notifier and the external stop counter so later changes reach it.
 */
#include "features/live/live_screen_controller_provider.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "app/state/live_view_context_notifier.h"
#include "app/state/ui_scheduler_entry.h"
#include "features/live/audio_engine_live_metronome_transport.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"

namespace orvanta {

const Provider<LiveMetronomeTransport> liveMetronomeTransportProvider{
    QStringLiteral("liveMetronomeTransportProvider"), [](Registry& registry) {
        // The transport is built over the same engine instance the controller receives as
        // audioEngine.
        return std::make_shared<AudioEngineLiveMetronomeTransport>(registry.get(audioEngineProvider));
    }};

const Provider<LivePlaybackPlanLoader> livePlaybackPlanLoaderProvider{
    QStringLiteral("livePlaybackPlanLoaderProvider"),
    [](Registry& registry) { return std::make_shared<LivePlaybackPlanLoader>(registry.get(songRepositoryProvider)); }};

const Provider<LiveScreenController> liveScreenControllerProvider{
    QStringLiteral("liveScreenControllerProvider"), [](Registry& registry) {
        // The lambdas below capture these shared pointers by value, which keeps the mixer and
        // metronome controller alive as long as the services hold the lambdas.
        const auto mixer = registry.get(audioMixerControllerProvider);
        const auto metronome = registry.get(metronomeScreenControllerProvider);
        const auto contexts = registry.get(liveViewContextProvider);
        const auto outsideStops = registry.get(externalAudioStopCounterProvider);
        LiveScreenController::Services services{
            .audioEngine = registry.get(audioEngineProvider),
            .transport = registry.get(liveMetronomeTransportProvider),
            .planLoader = registry.get(livePlaybackPlanLoaderProvider),
            .songs = registry.get(songRepositoryProvider),
            .setlists = registry.get(setlistRepositoryProvider),
            .scheduler = registry.get(uiSchedulerProvider),
            .pathRepair = registry.get(linkedAudioPathRepairServiceProvider),
            .foreground = registry.get(foregroundPlaybackServiceProvider),
            .volumeFactors =
                [mixer] {
                    // The braced order must match LiveVolumeFactors' fields: song, cue,
                    // transition.
                    return LiveVolumeFactors{mixer->songVolumeFactor(), mixer->cueVolumeFactor(),
                                             mixer->transitionVolumeFactor()};
                },
            .practiceSettings = [metronome] { return metronome->state(); },
            .effectiveIntervalSettings = [metronome] { return metronome->effectiveIntervalSettings(); }};
        // The constructor already starts preloading for this initial context.
        auto controller = std::make_shared<LiveScreenController>(std::move(services), contexts->state());
        LiveScreenController* live = controller.get();
        // The controller is the connection's context object, so the connection ends when it is
        // destroyed. The handler reads the notifier's state at signal time instead of taking a
        // payload.
        QObject::connect(contexts.get(), &LiveViewContextNotifier::stateChanged, live,
                         [live, notifier = contexts.get()] { live->setLiveViewContext(notifier->state()); });
        // Only the change is used: each change of the counter counts as one outside stop, and its
        // value is never read.
        QObject::connect(outsideStops.get(), &ExternalAudioStopCounter::valueChanged, live,
                         [live] { live->handleExternalAudioStop(); });
        return controller;
    }};

}  // namespace orvanta
