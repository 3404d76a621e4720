#pragma once

#include <QObject>

class QQuickItem;

namespace orvanta::testing {

// Key events Qt Quick Test cannot make: a held key's auto-repeated key-downs, sent to the window
// of the item, so they reach its focused item as a real held key's would. QML tests get it as the
// singleton HeldKeys:
//
//   HeldKeys.repeat(page, Qt.Key_Space, 3)
class HeldKeys : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void repeat(QQuickItem* anyItemOfWindow, int key, int times = 1);
};

}  // namespace orvanta::testing
