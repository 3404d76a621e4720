#pragma once

#include "features/song_editor/dialogs/alternative_ending_list_model.h"
#include "features/song_editor/dialogs/loop_dialog_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta {

// The loop dialog's way to its model from QML: the form object that opens it (a QObject that is a
// SongEditorItemTarget) gives the song, the loops and the registry.
class SongLoopDialogs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static SongLoopDialogs* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // A model for one loop dialog on the form's loop of that id ("" = a new loop); null when
    // `form` is no item target. Owned by the caller's script.
    Q_INVOKABLE orvanta::LoopDialogModel* open(QObject* form, const QString& loopId);
};

// The loop dialog's C++ types as QML knows them: made in C++ only.
namespace song_loop_qml_types {

struct LoopDialogModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::LoopDialogModel)
    QML_NAMED_ELEMENT(LoopDialogModel)
    QML_UNCREATABLE("Made by SongLoopDialogs.open().")
};
struct AlternativeEndingListModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::AlternativeEndingListModel)
    QML_NAMED_ELEMENT(AlternativeEndingListModel)
    QML_UNCREATABLE("Read it as LoopDialogModel.passes.")
};

}  // namespace song_loop_qml_types

}  // namespace orvanta
