#pragma once

class QObject;

namespace orvanta {

class SongEditorItemTarget;

// The item target of a form object handed over from QML: the form model, or a test's fake form,
// is a QObject that is also a SongEditorItemTarget. Null for anything else.
SongEditorItemTarget* songEditorFormTarget(QObject* form);

}  // namespace orvanta
