/*
 * Bridges QML to the registry. attach records which registry belongs to a QML engine in a
 * process-wide map, and the singleton factory create looks that registry up when QML first asks
 * for App on that engine. Each property getter fetches an object through its provider and pins it
 * to C++ ownership before handing it to QML; entry does the same for any name that QmlEntries
 * resolves. reportUnhandledError builds its log record directly, so the script's own stack takes
 * the place of a C++ trace.
 */
#include "app/app_qml.h"

#include "app/qml_entries.h"
#include "app/registry/registry.h"
#include "app/state/app_variant.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QHash>
#include <QJSEngine>
#include <QQmlEngine>

namespace orvanta {

namespace {

QHash<QQmlEngine*, Registry*>& registries() {
    static QHash<QQmlEngine*, Registry*> map;
    return map;
}

}  // namespace

App::App(Registry& registry, QObject* parent) : QObject(parent), registry_(registry) {}

void App::attach(QQmlEngine& engine, Registry& registry) {
    registries().insert(&engine, &registry);
    // Removing the entry when the engine is destroyed stops a later engine at the same address
    // from inheriting this registry.
    QObject::connect(&engine, &QObject::destroyed, [raw = &engine] { registries().remove(raw); });
}

// QHash::value returns nullptr for an engine that was never attached, and create turns that into a
// script error.
Registry* App::registryFor(QQmlEngine* engine) { return registries().value(engine); }

App* App::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    Registry* registry = registryFor(qmlEngine);
    if (!registry) {
        jsEngine->throwError(QStringLiteral("App: this QML engine has no registry attached."));
        return nullptr;
    }
    return new App(*registry);
}

template <typename T>
T* App::keep(T* object) {
    // Without this, an object returned through an invokable method would fall under the JavaScript
    // engine's ownership, and its garbage collector could delete it; null passes through
    // unchanged.
    if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

RootController* App::root() { return keep(registry_.get(rootControllerProvider).get()); }
AudioInit* App::audioInit() { return keep(registry_.get(audioInitProvider).get()); }
AudioMixerController* App::mixer() { return keep(registry_.get(audioMixerControllerProvider).get()); }
LiveViewContextNotifier* App::liveViewContext() { return keep(registry_.get(liveViewContextProvider).get()); }
ActiveEditorItem* App::activeEditorSong() { return keep(registry_.get(activeEditorSongProvider).get()); }
ActiveEditorItem* App::activeEditorSetlist() { return keep(registry_.get(activeEditorSetlistProvider).get()); }
ExternalAudioStopCounter* App::externalAudioStopCounter() {
    return keep(registry_.get(externalAudioStopCounterProvider).get());
}
bool App::isDesktop() { return registry_.read(appVariantProvider) == AppVariant::desktop; }

QObject* App::entry(const QString& name) {
    QObject* object = QmlEntries::read(registry_, name);
    if (!object) {
        // If no engine is tied to this object, the call still returns null but raises no script
        // error.
        if (auto* engine = qjsEngine(this))
            engine->throwError(QStringLiteral("App.entry: no entry named \"%1\" is exposed to QML.").arg(name));
        return nullptr;
    }
    return keep(object);
}

void App::reportUnhandledError(const QJSValue& error) {
    const Logger& log = asyncErrorLogger();
    // Checked first, so a filtered-out level costs no record building.
    if (!log.isLoggable(LogLevel::Severe)) return;
    LogRecord record;
    record.level = LogLevel::Severe;
    record.loggerName = log.name();
    record.message = unhandledAsyncErrorMessage();
    record.error = error.toString();
    // The script's own stack says where the promise was rejected; a C++ trace would not.
    const QJSValue stack = error.isObject() ? error.property(QStringLiteral("stack")) : QJSValue();
    // Only a non-empty string stack is used; otherwise the record keeps its default trace.
    if (stack.isString() && !stack.toString().isEmpty()) record.stackTrace = stack.toString();
    record.time = QDateTime::currentDateTime();
    Logging::dispatch(record);
}

}  // namespace orvanta
