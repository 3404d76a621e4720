/*
 * Registers the frame's classes with QML as foreign, uncreatable types. QML can then use them as
 * property and parameter types but cannot instantiate them, so each instance comes only from the
 * registry. Each Q_GADGET struct exists just to carry the registration macros for the class named
 * in QML_FOREIGN.
 */
#pragma once

#include "app/audio_init.h"
#include "app/root_controller.h"
#include "app/state/active_editor_item.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/live_view_context_notifier.h"

#include <QtQml/qqml.h>

// The frame's types as QML knows them: made by the registry only, read through App.
namespace orvanta::qml_types {

// The text given to QML_UNCREATABLE is the error QML reports when a script tries to create the
// type; here it names the App property to read instead.
struct RootControllerType {
    Q_GADGET
    QML_FOREIGN(orvanta::RootController)
    QML_NAMED_ELEMENT(RootController)
    QML_UNCREATABLE("Read it as App.root.")
};
struct AudioInitType {
    Q_GADGET
    QML_FOREIGN(orvanta::AudioInit)
    QML_NAMED_ELEMENT(AudioInit)
    QML_UNCREATABLE("Read it as App.audioInit.")
};
struct AudioMixerControllerType {
    Q_GADGET
    QML_FOREIGN(orvanta::AudioMixerController)
    QML_NAMED_ELEMENT(AudioMixerController)
    QML_UNCREATABLE("Read it as App.mixer.")
};
struct LiveViewContextNotifierType {
    Q_GADGET
    QML_FOREIGN(orvanta::LiveViewContextNotifier)
    QML_NAMED_ELEMENT(LiveViewContextNotifier)
    QML_UNCREATABLE("Read it as App.liveViewContext.")
};
struct ActiveEditorItemType {
    Q_GADGET
    QML_FOREIGN(orvanta::ActiveEditorItem)
    QML_NAMED_ELEMENT(ActiveEditorItem)
    QML_UNCREATABLE("Read it as App.activeEditorSong or App.activeEditorSetlist.")
};
// The name given to QML_NAMED_ELEMENT is the one QML code sees, here the same as the C++ class.
struct ExternalAudioStopCounterType {
    Q_GADGET
    QML_FOREIGN(orvanta::ExternalAudioStopCounter)
    QML_NAMED_ELEMENT(ExternalAudioStopCounter)
    QML_UNCREATABLE("Read it as App.externalAudioStopCounter.")
};

}  // namespace orvanta::qml_types
