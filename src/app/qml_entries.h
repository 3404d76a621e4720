#pragma once

#include "app/registry/registry.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>

namespace orvanta {

// The registry entries QML may read by name through App.entry("<provider name>"). An entry whose
// value is a QObject is exposed once, before the first QML engine loads:
//   QmlEntries::expose(metronomeScreenControllerProvider);
// The object stays the registry's; QML never takes ownership.
class QmlEntries {
public:
    template <typename T>
        requires std::derived_from<T, QObject>
    static void expose(const Provider<T>& provider) {
        add(provider.name(), [&provider](Registry& registry) -> QObject* { return registry.get(provider).get(); });
    }

    // The entry's object, built now when needed; null for a name never exposed.
    static QObject* read(Registry& registry, const QString& name);
    static QStringList names();

private:
    static void add(const QString& name, std::function<QObject*(Registry&)> read);
};

// Exposes the frame's entries and every screen's; the start-up and the QML test harness call it.
void exposeAppEntriesToQml();

}  // namespace orvanta
