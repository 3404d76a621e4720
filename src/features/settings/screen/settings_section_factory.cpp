/*
 * Builds the settings sections' models on demand for QML. Each service is read from the registry
 * at call time. Every model passes through ownedBy, which gives it C++ ownership and parents it to
 * the QML item passed as owner, so it is deleted with that item. The factory also lists the click
 * sound sets' labels by enum index. chooseClickSoundSet maps such an index back to the enum, so
 * QML can use a label's position as its index.
 */
#include "features/settings/screen/settings_section_factory.h"

#include "app/registry/registry.h"
#include "app/state/app_info.h"
#include "app/state/app_variant.h"
#include "app/state/audio_entries.h"
#include "app/state/url_launcher_entry.h"
#include "core/async/async_guard.h"
#include "core/domain/click_sound_set.h"
#include "core/errors/orvanta_error.h"
#include "core/updates/qt_http_client.h"
#include "features/metronome/metronome_screen_controller.h"
#include "features/settings/about_section_model.h"
#include "features/settings/audio_device_section_model.h"
#include "features/settings/desktop_update_dialog_model.h"

#include <QJSEngine>
#include <QPointer>
#include <QUrl>

namespace orvanta {

SettingsSectionFactory::SettingsSectionFactory(Registry& registry, QObject* parent)
    : QObject(parent), registry_(registry) {}

QStringList SettingsSectionFactory::clickSoundSetLabels() const {
    QStringList labels;
    // Casting i assumes the enum's values run from 0 to names.size() - 1 in the names' order;
    // label i belongs to value i.
    for (std::size_t i = 0; i < EnumNames<ClickSoundSet>::names.size(); ++i) {
        labels.push_back(displayLabel(static_cast<ClickSoundSet>(i)));
    }
    return labels;
}

bool SettingsSectionFactory::desktop() const { return registry_.read(appVariantProvider) == AppVariant::desktop; }

template <typename T>
T* SettingsSectionFactory::ownedBy(T* model, QObject* owner) {
    // Owned by its section item, never by the script engine's collector.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    // Once parented, the model is deleted together with the owner item; a null owner would leave
    // it without a parent.
    model->setParent(owner);
    return model;
}

AudioDeviceSectionModel* SettingsSectionFactory::audioDeviceSection(QObject* owner, QObject* root) {
    // A QPointer makes the callback a no-op once root is gone. The method is looked up by name at
    // run time, so root must expose ensureInterruptionHandler as a slot or invokable.
    QPointer<QObject> handlerOwner(root);
    auto afterSelect = [handlerOwner] {
        if (handlerOwner) QMetaObject::invokeMethod(handlerOwner, "ensureInterruptionHandler");
    };
    return ownedBy(new AudioDeviceSectionModel(registry_.read(audioDeviceServiceProvider), afterSelect), owner);
}

AboutSectionModel* SettingsSectionFactory::aboutSection(QObject* owner) {
    const AppInfo& info = registry_.read(appInfoProvider);
    // The numeric build number is passed as its decimal text, and the manifest address is parsed
    // into a QUrl here.
    AboutBuildInfo build{info.version, QString::number(info.buildNumber), info.homePageUrl,
                         QUrl(info.updateManifestUrl)};
    // The model gets a factory, not a client; each call of it makes a new QtHttpClient.
    auto http = [] { return std::unique_ptr<HttpClient>(std::make_unique<QtHttpClient>()); };
    return ownedBy(new AboutSectionModel(std::move(build), desktop(), registry_.read(urlLauncherProvider), http), owner);
}

DesktopUpdateDialogModel* SettingsSectionFactory::updateDialog(QObject* owner, const QString& version,
                                                               const QString& releaseNotes,
                                                               const QString& downloadUrl) {
    // Packs the three values from QML into UpdateInfo, the same type that the dialog host passes
    // to this model.
    return ownedBy(new DesktopUpdateDialogModel(UpdateInfo{version, releaseNotes, downloadUrl},
                                                registry_.read(urlLauncherProvider)),
                   owner);
}

void SettingsSectionFactory::chooseClickSoundSet(QObject* metronomeController, int index) {
    auto* controller = qobject_cast<MetronomeScreenController*>(metronomeController);
    // Rejects an object that is not a MetronomeScreenController, a negative index, or any index at
    // or past names.size(). The error is only logged, because a QML invokable has no caller to
    // throw to.
    if (!controller || index < 0 || static_cast<std::size_t>(index) >= EnumNames<ClickSoundSet>::names.size()) {
        logUnhandledAsyncError(std::make_exception_ptr(
            ArgumentError(QStringLiteral("index"), QStringLiteral("is not a click sound set"), QString::number(index))));
        return;
    }
    // spawnGuarded starts the kit change without awaiting it, so this call returns at once.
    spawnGuarded(controller->setClickSoundSet(static_cast<ClickSoundSet>(index)));
}

const Provider<SettingsSectionFactory> settingsSectionFactoryProvider{
    QStringLiteral("settingsSectionFactoryProvider"),
    [](Registry& registry) { return std::make_shared<SettingsSectionFactory>(registry); }};

}  // namespace orvanta
