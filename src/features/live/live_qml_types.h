#pragma once

#include "features/live/live_screen_controller.h"
#include "features/live/live_screen_view_model.h"

#include <QtQml/qqml.h>

// The live screen's C++ types as the QML module Orvanta.Live knows them. The controller comes from
// the registry (or a test's rig); the page makes its own view model over it.
namespace orvanta::live_qml_types {

struct LiveScreenControllerType {
    Q_GADGET
    QML_FOREIGN(orvanta::LiveScreenController)
    QML_NAMED_ELEMENT(LiveScreenController)
    QML_UNCREATABLE("Read it from the registry entry liveScreenControllerProvider.")
};
struct LiveScreenViewModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::LiveScreenViewModel)
    QML_NAMED_ELEMENT(LiveScreenViewModel)
};

}  // namespace orvanta::live_qml_types
