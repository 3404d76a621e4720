/*
 * Registers the tap-reset scheduler over the UI scheduler and the metronome controller. The
 * controller is built inside one shared entry together with its SaveChain. The controller pointer
 * handed out aliases that entry, so the chain lives as long as any holder of the controller. The
 * shutdown flush holds only a weak pointer to the chain.
 */
#include "features/metronome/screen/metronome_screen_controller_provider.h"

#include "app/registry/registry.h"
#include "app/state/audio_entries.h"
#include "app/state/library_entries.h"
#include "app/state/shutdown_flushes.h"
#include "app/state/ui_scheduler_entry.h"
#include "core/async/save_chain.h"

namespace orvanta {

namespace {

// The controller and the chain its saves run on, kept alive together.
struct MetronomeScreenEntry {
    // Declared before controller so it is constructed first; the controller's constructor takes it
    // while the entry is being built.
    SaveChain saves;
    MetronomeScreenController controller;

    explicit MetronomeScreenEntry(Registry& r)
        : controller(r.read(audioEngineProvider), r.read(metronomeSettingsRepositoryProvider),
                     r.read(presetRepositoryProvider), r.read(tapTempoDetectorProvider),
                     r.read(tapTempoResetSchedulerProvider), saves) {}
};

QCoro::Task<void> drainMetronomeSaves(std::weak_ptr<SaveChain> weak) {
    // If the entry is already gone there is nothing to drain, and the task completes at once.
    if (auto saves = weak.lock()) co_await saves->drain();
}

}  // namespace

const Provider<TapTempoResetScheduler> tapTempoResetSchedulerProvider{
    QStringLiteral("tapTempoResetSchedulerProvider"),
    [](Registry& registry) { return std::make_shared<SystemTapTempoResetScheduler>(registry.read(uiSchedulerProvider)); }};

const Provider<MetronomeScreenController> metronomeScreenControllerProvider{
    QStringLiteral("metronomeScreenControllerProvider"),
    [](Registry& registry) {
        auto entry = std::make_shared<MetronomeScreenEntry>(registry);
        // The aliasing shared_ptr shares the entry's ownership but points at saves. It is kept
        // only as weak_ptr, so the flush does not keep the entry alive.
        std::weak_ptr<SaveChain> saves = std::shared_ptr<SaveChain>(entry, &entry->saves);
        registry.read(shutdownFlushesProvider).add(QStringLiteral("metronome settings"), [saves] {
            return drainMetronomeSaves(saves);
        });
        // Aliases the entry too, so releasing the last controller handle also frees the save
        // chain.
        return std::shared_ptr<MetronomeScreenController>(entry, &entry->controller);
    },
    [](MetronomeScreenController& controller) { controller.cancelPendingTapTempoReset(); }};

}  // namespace orvanta
