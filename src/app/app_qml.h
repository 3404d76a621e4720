#pragma once

#include "app/audio_init.h"
#include "app/root_controller.h"
#include "app/state/active_editor_item.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/live_view_context_notifier.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta {

class Registry;

// The QML face of the registry, one per QML engine: the frame's objects as properties (each built
// on its first read), any exposed entry by name, and the catch-all for rejected promises. Objects
// stay the registry's; the QML engine is destroyed before the registry.
//
//   App.mixer.setCueVolumePercent(70)
//   App.entry("metronomeScreenControllerProvider").setBpm(121)
//   promise.catch(error => App.reportUnhandledError(error))
class App final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvanta::RootController* root READ root CONSTANT)
    Q_PROPERTY(orvanta::AudioInit* audioInit READ audioInit CONSTANT)
    Q_PROPERTY(orvanta::AudioMixerController* mixer READ mixer CONSTANT)
    Q_PROPERTY(orvanta::LiveViewContextNotifier* liveViewContext READ liveViewContext CONSTANT)
    Q_PROPERTY(orvanta::ActiveEditorItem* activeEditorSong READ activeEditorSong CONSTANT)
    Q_PROPERTY(orvanta::ActiveEditorItem* activeEditorSetlist READ activeEditorSetlist CONSTANT)
    Q_PROPERTY(orvanta::ExternalAudioStopCounter* externalAudioStopCounter READ externalAudioStopCounter CONSTANT)
    Q_PROPERTY(bool desktop READ isDesktop CONSTANT)

public:
    explicit App(Registry& registry, QObject* parent = nullptr);

    // Gives the engine's App this registry; call before the engine loads anything.
    static void attach(QQmlEngine& engine, Registry& registry);
    static Registry* registryFor(QQmlEngine* engine);
    static App* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    RootController* root();
    AudioInit* audioInit();
    AudioMixerController* mixer();
    LiveViewContextNotifier* liveViewContext();
    ActiveEditorItem* activeEditorSong();
    ActiveEditorItem* activeEditorSetlist();
    ExternalAudioStopCounter* externalAudioStopCounter();
    bool isDesktop();

    // An exposed entry by its provider's name; unknown names are a QML error.
    Q_INVOKABLE QObject* entry(const QString& name);
    // Logs SEVERE "Unhandled async error." with the error's text and its script stack.
    Q_INVOKABLE void reportUnhandledError(const QJSValue& error);

private:
    template <typename T>
    T* keep(T* object);

    Registry& registry_;
};

}  // namespace orvanta
