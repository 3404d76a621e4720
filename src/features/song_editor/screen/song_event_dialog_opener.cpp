#include "features/song_editor/screen/song_event_dialog_opener.h"

#include "features/song_editor/song_editor_item_target.h"
#include "features/song_editor/dialogs/song_event_operations.h"

#include <QQmlEngine>

namespace orvanta {

SongEventDialogModel* SongEventDialogOpener::open(QObject* form, const QString& eventId) {
    // The form model is a QObject and an item target at once.
    auto* target = dynamic_cast<SongEditorItemTarget*>(form);
    if (!target) return nullptr;
    SongEventDialogModel* model = openSongEventDialog(*target, form, eventId);
    if (model) QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

}  // namespace orvanta
