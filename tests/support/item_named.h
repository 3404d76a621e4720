#pragma once

#include <QQuickItem>
#include <QString>

namespace orvanta::testing {

// The first item below `item` (itself included) with this object name, through the item tree:
// list delegates and items a loader makes have no QObject parent to find them by.
inline QQuickItem* itemNamed(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemNamed(child, name)) return found;
    return nullptr;
}

}  // namespace orvanta::testing
