#pragma once

#include "features/song_editor/dialogs/song_event_dialog_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace orvanta {

// The event dialog's way in from QML: a model for the form object (a SongEditorItemTarget).
class SongEventDialogOpener final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "" adds, else edits the form's event with that id; null when `form` is no item target or has
    // no such event. Owned by the caller's script.
    Q_INVOKABLE orvanta::SongEventDialogModel* open(QObject* form, const QString& eventId);
};

namespace song_event_dialog_qml_types {

struct SongEventDialogModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::SongEventDialogModel)
    QML_NAMED_ELEMENT(SongEventDialogModel)
    QML_UNCREATABLE("Made by SongEventDialogOpener.open().")
};

}  // namespace song_event_dialog_qml_types

}  // namespace orvanta
