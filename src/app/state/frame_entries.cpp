/*
 * Defines the entries the others lean on: the app variant, which throws unless overridden, the
 * build information, the Qt UI scheduler, the shut-down flush list and the external-stop counter.
 * The mixer, for one, registers its save drain with shutdownFlushesProvider.
 */
#include "app/state/app_info.h"
#include "app/state/app_variant.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/shutdown_flushes.h"
#include "app/state/ui_scheduler_entry.h"
#include "app/registry/registry.h"
#include "core/async/qt_ui_scheduler.h"
#include "core/errors/orvanta_error.h"

namespace orvanta {

const Provider<AppVariant> appVariantProvider{
    QStringLiteral("appVariantProvider"), [](Registry&) -> std::shared_ptr<AppVariant> {
        // Throwing instead of returning a default makes a registry without the override fail on
        // first read, rather than quietly pick a variant.
        throw UnimplementedError(QStringLiteral("appVariantProvider must be overridden at root"));
    }};

AppInfo AppInfo::fromBuild() {
    // The macros come from the build configuration and fill the fields in declaration order:
    // version, build number, home page, update manifest.
    return {QStringLiteral(ORVANTA_VERSION), ORVANTA_BUILD_NUMBER, QStringLiteral(ORVANTA_HOME_PAGE_URL),
            QStringLiteral(ORVANTA_UPDATE_MANIFEST_URL)};
}

const Provider<AppInfo> appInfoProvider{QStringLiteral("appInfoProvider"),
                                        [](Registry&) { return std::make_shared<AppInfo>(AppInfo::fromBuild()); }};

const Provider<UiScheduler> uiSchedulerProvider{QStringLiteral("uiSchedulerProvider"),
                                                [](Registry&) { return std::make_shared<QtUiScheduler>(); }};

const Provider<ShutdownFlushes> shutdownFlushesProvider{QStringLiteral("shutdownFlushesProvider"),
                                                        [](Registry&) { return std::make_shared<ShutdownFlushes>(); }};

const Provider<ExternalAudioStopCounter> externalAudioStopCounterProvider{
    QStringLiteral("externalAudioStopCounterProvider"), [](Registry&) { return std::make_shared<ExternalAudioStopCounter>(); }};

}  // namespace orvanta
