#pragma once

// When a watched list's first list reached its screen: the goals of the list benchmarks run from
// there to the painted rows, apart from opening the database and building the screen.

#include "bench_report.h"
#include "features/songs/watched_list_provider.h"

#include <QElapsedTimer>
#include <QObject>

namespace orvanta::bench {

// Counted on `since`; at once when the list was there before the screen was built.
struct FirstListArrival {
    double at = -1;
    QMetaObject::Connection connection;

    FirstListArrival(WatchedListProvider& list, const QElapsedTimer& since) {
        const auto arrived = [&list, &since, this] {
            if (at < 0 && list.status() != WatchedListProvider::Status::Loading) at = msSince(since);
        };
        arrived();
        if (at < 0) connection = QObject::connect(&list, &WatchedListProvider::statusChanged, arrived);
    }
    ~FirstListArrival() { QObject::disconnect(connection); }
    FirstListArrival(const FirstListArrival&) = delete;
    FirstListArrival& operator=(const FirstListArrival&) = delete;
};

}  // namespace orvanta::bench
