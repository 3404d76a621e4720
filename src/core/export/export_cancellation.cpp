/*
 * Keeps a cancellation source plus callbacks keyed by id; each callback runs once on cancel, and
 * its subscription can remove it beforehand.
 */
#include "core/export/export_cancellation.h"

namespace orvanta {

void ExportCancellation::cancel() {
    if (source_.isCancelled()) return;
    source_.cancel();
    // Swapping the map out before calling lets callbacks unsubscribe without disturbing this loop,
    // and a second cancel finds nothing to call.
    auto callbacks = std::exchange(callbacks_, {});
    for (auto& [id, fn] : callbacks)
        if (fn) fn();
}

Subscription ExportCancellation::onCancel(std::function<void()> fn) {
    if (isCancelled()) {
        if (fn) fn();
        return {};
    }
    const int id = nextId_++;
    callbacks_.emplace(id, std::move(fn));
    // The weak pointer lets a subscription outlive the cancellation; unsubscribing then does
    // nothing.
    std::weak_ptr<ExportCancellation> weak = weak_from_this();
    return Subscription([weak, id] {
        if (auto self = weak.lock()) self->callbacks_.erase(id);
    });
}

}  // namespace orvanta
