#pragma once

#include "app/app_qml.h"
#include "features/song_editor/song_editor_form_model.h"

#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// The song editor's form as QML makes it, over the engine's registry:
//   SongEditorForm { id: form; songId: root.songId }
// Dialogs get the object itself as their `form`; C++ reads it with SongEditorFormModel::itemTarget.
class SongEditorForm : public SongEditorFormModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit SongEditorForm(QObject* parent = nullptr) : SongEditorFormModel(parent) {}

    void classBegin() override {}
    void componentComplete() override {
        if (Registry* registry = App::registryFor(qmlEngine(this))) attach(*registry);
    }
};

namespace song_editor_qml_types {

struct SongEditorFormModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::SongEditorFormModel)
    QML_ANONYMOUS
};

}  // namespace song_editor_qml_types

}  // namespace orvanta
