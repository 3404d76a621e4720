#pragma once

#include "features/song_editor/dialogs/alternative_ending_list_model.h"
#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"
#include "features/song_editor/dialogs/loop_dialog_model.h"
#include "features/song_editor/dialogs/song_event_dialog_model.h"
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"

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

    // The item dialogs of the ending of `pass` in an open loop dialog: "" adds, else the ending's
    // item with that id is edited; Save puts the result into the ending's list. Null when there
    // is nothing to open. Owned by the caller's script.
    Q_INVOKABLE orvanta::TempoChangeDialogModel* openTempoChange(orvanta::LoopDialogModel* loop, int pass,
                                                                 const QString& itemId);
    Q_INVOKABLE orvanta::SongEventDialogModel* openSongEvent(orvanta::LoopDialogModel* loop, int pass,
                                                             const QString& itemId);
    Q_INVOKABLE orvanta::BeatPatternDialogModel* openBeatPattern(orvanta::LoopDialogModel* loop, int pass,
                                                                 const QString& itemId);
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
