#pragma once

#include "features/metronome/metronome_preset_list_model.h"
#include "features/metronome/metronome_screen_controller.h"
#include "features/metronome/metronome_screen_view.h"
#include "features/metronome/metronome_screen_view_model.h"

#include <QtQml/qqml.h>

// The metronome screen's C++ types as the QML module Orvanta.Metronome knows them. The controller
// and the preset list come from the registry; the page makes its own view model.
namespace orvanta::metronome_qml_types {

struct MetronomeScreenControllerType {
    Q_GADGET
    QML_FOREIGN(orvanta::MetronomeScreenController)
    QML_NAMED_ELEMENT(MetronomeScreenController)
    QML_UNCREATABLE("Read it from the registry entry metronomeScreenControllerProvider.")
};
struct MetronomePresetListModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::MetronomePresetListModel)
    QML_NAMED_ELEMENT(MetronomePresetListModel)
    QML_UNCREATABLE("Read it from the registry entry metronomePresetListProvider.")
};
struct MetronomeScreenViewModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::MetronomeScreenViewModel)
    QML_NAMED_ELEMENT(MetronomeScreenViewModel)
};
struct MetronomeScreenViewType {
    Q_GADGET
    QML_FOREIGN(orvanta::MetronomeScreenView)
    QML_VALUE_TYPE(metronomeScreenView)
};

}  // namespace orvanta::metronome_qml_types
