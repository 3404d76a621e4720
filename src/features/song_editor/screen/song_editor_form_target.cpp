/*
 * Cross-casts the form to its item target; a null form, or any object without that interface,
 * gives null.
 */
#include "features/song_editor/screen/song_editor_form_target.h"

#include "features/song_editor/song_editor_item_target.h"

#include <QObject>

namespace orvanta {

SongEditorItemTarget* songEditorFormTarget(QObject* form) { return dynamic_cast<SongEditorItemTarget*>(form); }

}  // namespace orvanta
