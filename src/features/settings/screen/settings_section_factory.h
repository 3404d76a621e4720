#pragma once

#include "app/registry/provider.h"

#include <QObject>
#include <QStringList>

namespace orvanta {

class AboutSectionModel;
class AudioDeviceSectionModel;
class DesktopUpdateDialogModel;
class Registry;

// Makes the settings screen's section models over the registry's services. A section model
// belongs to the QML item that asked for it (its owner) and goes with it, so work that ends after
// the section closed changes nothing.
class SettingsSectionFactory final : public QObject {
    Q_OBJECT
    // "Tock" ... "Mighty Kit", in the kits' order.
    Q_PROPERTY(QStringList clickSoundSetLabels READ clickSoundSetLabels CONSTANT)
    Q_PROPERTY(bool desktop READ desktop CONSTANT)

public:
    explicit SettingsSectionFactory(Registry& registry, QObject* parent = nullptr);

    QStringList clickSoundSetLabels() const;
    bool desktop() const;

    // root: the object whose ensureInterruptionHandler() runs after every device switch (the
    // application's root controller); it outlives any section.
    Q_INVOKABLE orvanta::AudioDeviceSectionModel* audioDeviceSection(QObject* owner, QObject* root);
    Q_INVOKABLE orvanta::AboutSectionModel* aboutSection(QObject* owner);
    Q_INVOKABLE orvanta::DesktopUpdateDialogModel* updateDialog(QObject* owner, const QString& version,
                                                                const QString& releaseNotes,
                                                                const QString& downloadUrl);

    // The metronome controller's kit choice (it loads the kit first); errors are logged.
    Q_INVOKABLE void chooseClickSoundSet(QObject* metronomeController, int index);

private:
    template <typename T>
    static T* ownedBy(T* model, QObject* owner);

    Registry& registry_;
};

extern const Provider<SettingsSectionFactory> settingsSectionFactoryProvider;

}  // namespace orvanta
