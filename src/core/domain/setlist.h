#pragma once

#include "core/domain/setlist_item.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// Songs in play order.
struct Setlist {
    QString id;
    QString title;
    QDateTime createdAt;  // local
    std::vector<SetlistItem> items;

    struct Changes {
        std::optional<QString> title;
        std::optional<std::vector<SetlistItem>> items;
    };
    // id and createdAt always keep their values.
    Setlist copyWith(const Changes& changes) const;

    friend bool operator==(const Setlist&, const Setlist&) = default;
};

}  // namespace orvanta
