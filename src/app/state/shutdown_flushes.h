#pragma once

#include "app/registry/provider.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace orvanta {

// What a shut-down waits for before it saves the preferences and closes the database: every
// entry that keeps unsaved work registers one flush when it is built (the mixer's save chain, the
// metronome's, the song editor's pending save). They run one after the other in registration order.
//
// A flush must not capture its owner by reference; hold it weakly and call a named coroutine:
//   flushes.add("mixer settings", [weak = std::weak_ptr(mixer)] { return drainMixer(weak); });
class ShutdownFlushes {
public:
    using Flush = std::function<QCoro::Task<void>()>;
    struct Entry {
        QString name;
        Flush flush;
    };

    void add(QString name, Flush flush) { entries_.push_back({std::move(name), std::move(flush)}); }
    // A copy, so a flush may register another one while the list is being run.
    std::vector<Entry> entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

extern const Provider<ShutdownFlushes> shutdownFlushesProvider;

}  // namespace orvanta
