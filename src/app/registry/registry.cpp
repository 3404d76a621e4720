/*
 * Holds the registry's out-of-line steps. These are teardown in reverse build order, the thread
 * check, the null-build error, and the cycle guard that keeps a stack of entries under
 * construction.
 */
#include "app/registry/registry.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <QThread>

#include <algorithm>

namespace orvanta {

namespace {
const Logger log(QStringLiteral("Registry"));
}

Registry::Registry(RegistryOverrides overrides)
    : overrides_(std::move(overrides)), thread_(QThread::currentThread()) {}

Registry::~Registry() {
    // Set first, so a dispose step that reads the registry gets StateError from BuildGuard instead
    // of building a new entry during teardown.
    tearingDown_ = true;
    // Newest first: whatever an entry was built from is still there while it is disposed.
    while (!built_.empty()) {
        // The entry leaves built_ before its dispose runs, so it no longer appears in builtNames.
        Built entry = std::move(built_.back());
        built_.pop_back();
        if (entry.dispose) {
            try {
                entry.dispose();
            } catch (const std::exception& error) {
                log.warning(QStringLiteral("Failed to dispose %1.").arg(entry.name), error);
            }
        }
        // Drops the registry's reference only; a reader still holding the shared_ptr keeps the
        // object alive.
        entry.value.reset();
    }
}

QStringList Registry::builtNames() const {
    QStringList names;
    for (const auto& entry : built_) names.append(entry.name);
    return names;
}

void Registry::checkThread() const {
    if (QThread::currentThread() != thread_)
        throw StateError(QStringLiteral("The registry is used on the thread that created it only."));
}

void Registry::throwNullBuild(const QString& name) {
    throw StateError(QStringLiteral("%1 built nothing.").arg(name));
}

Registry::BuildGuard::BuildGuard(Registry& registry, const void* id, const QString& name) : registry_(registry) {
    if (registry.tearingDown_)
        throw StateError(QStringLiteral("%1 was read while the registry is torn down.").arg(name));
    const auto same = [&](const auto& building) {
        // Providers match by address; family entries pass a null id and match by their keyed name,
        // such as "songDetailsProvider(42)".
        return id ? building.first == id : building.first == nullptr && building.second == name;
    };
    const auto first = std::find_if(registry.building_.begin(), registry.building_.end(), same);
    if (first != registry.building_.end()) {
        QStringList chain;
        // Building A, then B, then reading A again reports "A -> B -> A".
        for (auto it = first; it != registry.building_.end(); ++it) chain.append(it->second);
        chain.append(name);
        throw StateError(QStringLiteral("Registry entry cycle: %1").arg(chain.join(QStringLiteral(" -> "))));
    }
    // Popped by the destructor, so the stack also unwinds when a build throws.
    registry.building_.emplace_back(id, name);
}

Registry::BuildGuard::~BuildGuard() { registry_.building_.pop_back(); }

}  // namespace orvanta
