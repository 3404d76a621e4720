/*
 * Exposes existing C++ classes to QML through QML_FOREIGN wrapper gadgets, so the wrapped classes
 * need no QML macros of their own. Each struct holds only Q_GADGET and the registration macros.
 * SettingsScreenState becomes a value type under the lower-case name QML requires for value types.
 * All the others are named elements that QML may use but never instantiate.
 */
#pragma once

#include "features/settings/about_section_model.h"
#include "features/settings/audio_device_section_model.h"
#include "features/settings/desktop_update_dialog_model.h"
#include "features/settings/settings_screen_controller.h"
#include "features/settings/settings_screen_state.h"
#include "features/settings/screen/settings_section_factory.h"

#include <QtQml/qqml.h>

// The settings screen's C++ types as the QML module Orvanta.Settings knows them: the controller
// and the factory come from the registry, the section models from the factory.
namespace orvanta::settings_qml_types {

// QML code that tries to create one fails with this message; instances reach QML only as values of
// properties or return values.
struct SettingsScreenControllerType {
    Q_GADGET
    QML_FOREIGN(orvanta::SettingsScreenController)
    QML_NAMED_ELEMENT(SettingsScreenController)
    QML_UNCREATABLE("Read it from the registry entry settingsScreenControllerProvider.")
};
// As a value type, QML gets a copy of the state on each read of the controller's state property
// and sees its Q_PROPERTY members.
struct SettingsScreenStateType {
    Q_GADGET
    QML_FOREIGN(orvanta::SettingsScreenState)
    QML_VALUE_TYPE(settingsScreenState)
};
struct SettingsSectionFactoryType {
    Q_GADGET
    QML_FOREIGN(orvanta::SettingsSectionFactory)
    QML_NAMED_ELEMENT(SettingsSectionFactory)
    QML_UNCREATABLE("Read it from the registry entry settingsSectionFactoryProvider.")
};
struct AudioDeviceSectionModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::AudioDeviceSectionModel)
    QML_NAMED_ELEMENT(AudioDeviceSectionModel)
    QML_UNCREATABLE("Made by SettingsSectionFactory.audioDeviceSection.")
};
struct AboutSectionModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::AboutSectionModel)
    QML_NAMED_ELEMENT(AboutSectionModel)
    QML_UNCREATABLE("Made by SettingsSectionFactory.aboutSection.")
};
// Two C++ paths make this model, the section factory and the dialog host; either way QML only
// receives the instance.
struct DesktopUpdateDialogModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::DesktopUpdateDialogModel)
    QML_NAMED_ELEMENT(DesktopUpdateDialogModel)
    QML_UNCREATABLE("Made by SettingsSectionFactory.updateDialog or the update dialog host.")
};

}  // namespace orvanta::settings_qml_types
