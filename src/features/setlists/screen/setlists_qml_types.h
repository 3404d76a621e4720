/*
 * Registers QML names for six C++ types that scripts may read but never instantiate. Each
 * QML_UNCREATABLE message tells a script where an instance comes from instead.
 */
#pragma once

#include "features/setlists/setlist_item_list_model.h"
#include "features/setlists/setlists_list_provider.h"
#include "features/setlists/setlists_screen_controller.h"
#include "features/setlists/transition_step_dialog_model.h"
#include "features/songs/song_list_model.h"

#include <QtQml/qqml.h>

// The setlist logic's types as QML knows them: made in C++ only, read through SetlistScreens and
// the sources.
namespace orvanta::setlists_qml_types {

// The gadget exists only to carry the registration macros; it has no members and is never
// constructed.
struct SetlistsScreenControllerType {
    Q_GADGET
    QML_FOREIGN(orvanta::SetlistsScreenController)
    QML_NAMED_ELEMENT(SetlistsScreenController)
    QML_UNCREATABLE("Read it as SetlistScreens.controller.")
};
struct SetlistsListProviderType {
    Q_GADGET
    QML_FOREIGN(orvanta::SetlistsListProvider)
    QML_NAMED_ELEMENT(SetlistsListProvider)
    QML_UNCREATABLE("Read it as SetlistScreens.list.")
};
struct SetlistListModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::SetlistListModel)
    QML_NAMED_ELEMENT(SetlistListModel)
    QML_UNCREATABLE("Read it as SetlistScreens.list.model.")
};
struct SetlistItemListModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::SetlistItemListModel)
    QML_NAMED_ELEMENT(SetlistItemListModel)
    QML_UNCREATABLE("Read it from a SetlistEditorSource.")
};
// Registered here because this module's SongBrowserSource exposes a SongListModel.
struct SongListModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::SongListModel)
    QML_NAMED_ELEMENT(SongListModel)
    QML_UNCREATABLE("Read it from a SongBrowserSource.")
};
// The instances come from openStepDialog, which sets JavaScript ownership on each one.
struct TransitionStepDialogModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::TransitionStepDialogModel)
    QML_NAMED_ELEMENT(TransitionStepDialogModel)
    QML_UNCREATABLE("Made by SetlistScreens.openStepDialog().")
};

}  // namespace orvanta::setlists_qml_types
