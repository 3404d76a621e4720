#pragma once

#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace orvanta {

// The song editor's way into its tempo-change and beat-pattern dialogs: a model over the form
// (any QObject that is a SongEditorItemTarget) for an add ("" as the id) or an edit of the item
// with that id. Save puts the result into the form's list while the form still exists. Null when
// the form is none or has no item with that id. The model belongs to the caller's script.
class TempoDialogs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TempoDialogs(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static orvanta::TempoChangeDialogModel* openTempoChange(QObject* form, const QString& itemId);
    Q_INVOKABLE static orvanta::BeatPatternDialogModel* openBeatPattern(QObject* form, const QString& itemId);
};

namespace tempo_dialogs_qml_types {

struct TempoChangeDialogModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::TempoChangeDialogModel)
    QML_NAMED_ELEMENT(TempoChangeDialogModel)
    QML_UNCREATABLE("Made by TempoDialogs.openTempoChange() or an alternative ending's opener.")
};
struct BeatPatternDialogModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::BeatPatternDialogModel)
    QML_NAMED_ELEMENT(BeatPatternDialogModel)
    QML_UNCREATABLE("Made by TempoDialogs.openBeatPattern() or an alternative ending's opener.")
};

}  // namespace tempo_dialogs_qml_types

}  // namespace orvanta
