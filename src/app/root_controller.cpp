/*
 * Builds and runs the root controller. On construction it reads the audio start-up, scheduler and
 * variant from the registry. It creates the audio lifecycle observer and follows the start-up's
 * status so it can drop that observer on failure. It also runs the desktop update check as a
 * guarded coroutine and registers the entries for the controller and the update-check factory.
 */
#include "app/root_controller.h"

#include "app/registry/registry.h"
#include "app/shutdown_coordinator.h"
#include "app/state/app_info.h"
#include "app/state/app_variant.h"
#include "app/state/audio_entries.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/ui_scheduler_entry.h"
#include "app/update_check_factory.h"
#include "core/async/async_guard.h"
#include "core/async/ui_delay.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

namespace orvanta {

namespace {

const Logger log(QStringLiteral("OrvantaApp"));
constexpr std::chrono::milliseconds updateDialogDelay{500};

}  // namespace

RootController::RootController(Registry& registry, QObject* parent)
    : QObject(parent),
      registry_(registry),
      audioInit_(registry.get(audioInitProvider)),
      scheduler_(registry.get(uiSchedulerProvider)),
      desktop_(registry.read(appVariantProvider) == AppVariant::desktop) {
    // The callback owns a shared_ptr to the counter, so the counter outlives any callback the
    // observer still holds.
    auto counter = registry.get(externalAudioStopCounterProvider);
    observer_ = std::make_unique<AudioLifecycleObserver>(
        registry.get(audioEngineProvider), registry.get(audioPlaybackSessionProvider),
        registry.get(foregroundPlaybackServiceProvider), [counter] { counter->increment(); });
    connect(audioInit_.get(), &AudioInit::statusChanged, this, &RootController::onAudioInitChanged);
    // Checked once now, because the start-up may have failed before this connection existed.
    onAudioInitChanged();
}

RootController::~RootController() = default;

void RootController::onAudioInitChanged() {
    if (!audioInit_->failed()) return;
    // The failure screen replaces the application; the observer goes with it and disposes the engine.
    if (observer_) {
        observer_.reset();
        emit showsApplicationChanged();
    }
}

void RootController::firstFrameShown() {
    // Only on the desktop and at most once per controller, however often the window reports a
    // first frame.
    if (!desktop_ || updateCheckScheduled_) return;
    updateCheckScheduled_ = true;
    // The QPointer turns null if the controller is destroyed, which the coroutine checks after
    // each suspension.
    spawnGuarded(checkForUpdate(QPointer<RootController>(this)));
}

void RootController::shutdown() { registry_.read(shutdownCoordinatorProvider).requestShutdownAndExit(); }

void RootController::ensureInterruptionHandler() {
    if (observer_) observer_->ensureInterruptionHandler();
}

QCoro::Task<void> RootController::checkForUpdate(QPointer<RootController> self) {
    try {
        Registry& registry = self->registry_;
        const QString version = registry.read(appInfoProvider).version;
        const UpdateCheckFactory factory = registry.read(updateCheckFactoryProvider);
        // A null factory or a null check means no update checking, and the coroutine ends quietly.
        if (!factory) co_return;
        std::unique_ptr<UpdateCheck> check = factory(version);
        if (!check) co_return;
        const std::optional<UpdateInfo> update = co_await check->checkForUpdate();
        // The controller may have gone while the network request was pending.
        if (!update || !self) co_return;
        // Waits 500 ms, then checks again that the controller exists, the application is still
        // shown and a dialog host has been set.
        co_await uiDelay(self->scheduler_, updateDialogDelay);
        if (!self || !self->showsApplication() || !self->updateDialogHost_) co_return;
        co_await self->updateDialogHost_->showUpdateDialog(*update);
    } catch (const FormatError& error) {
        log.fine(QStringLiteral("Update check failed: %1").arg(error.text()));
    } catch (const IoError& error) {
        log.fine(QStringLiteral("Update check failed: %1").arg(error.text()));
    } catch (const NetworkError& error) {
        log.fine(QStringLiteral("Update check failed: %1").arg(error.text()));
    }
}

// The factory is a registry entry, so tests can replace it through RegistryOverrides.
const Provider<UpdateCheckFactory> updateCheckFactoryProvider{
    QStringLiteral("updateCheckFactoryProvider"), [](Registry& registry) {
        return std::make_shared<UpdateCheckFactory>(manifestUpdateCheckFactory(registry.read(appInfoProvider)));
    }};

// Built on the first read, which also builds the entries the constructor reads.
const Provider<RootController> rootControllerProvider{
    QStringLiteral("rootControllerProvider"), [](Registry& registry) { return std::make_shared<RootController>(registry); }};

}  // namespace orvanta
