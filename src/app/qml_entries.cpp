/*
 * Keeps one process-wide table from entry names to read functions, guarded by a mutex. add
 * replaces any earlier function under the same name, read looks one up and calls it, and names
 * lists the keys sorted.
 */
#include "app/qml_entries.h"

#include <QHash>

#include <mutex>

namespace orvanta {

namespace {

struct Table {
    std::mutex mutex;
    QHash<QString, std::function<QObject*(Registry&)>> reads;
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

void QmlEntries::add(const QString& name, std::function<QObject*(Registry&)> read) {
    std::lock_guard lock(table().mutex);
    table().reads.insert(name, std::move(read));
}

QObject* QmlEntries::read(Registry& registry, const QString& name) {
    std::function<QObject*(Registry&)> read;
    {
        std::lock_guard lock(table().mutex);
        read = table().reads.value(name);
    }
    // The function runs after the lock is released, so a read that exposes or reads another entry
    // does not block on this non-recursive mutex.
    return read ? read(registry) : nullptr;
}

QStringList QmlEntries::names() {
    std::lock_guard lock(table().mutex);
    QStringList names = table().reads.keys();
    names.sort();
    return names;
}

}  // namespace orvanta
