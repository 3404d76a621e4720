#pragma once

#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"

#include <QtQml/qqml.h>

// The linked-audio editor's model as QML knows it: made in C++ only, read through
// InlineLinkedAudioEditorHost.model.
namespace orvanta::song_editor_audio_qml_types {

struct InlineLinkedAudioEditorModelType {
    Q_GADGET
    QML_FOREIGN(orvanta::InlineLinkedAudioEditorModel)
    QML_NAMED_ELEMENT(InlineLinkedAudioEditorModel)
    QML_UNCREATABLE("Read it as InlineLinkedAudioEditorHost.model.")
};

}  // namespace orvanta::song_editor_audio_qml_types
