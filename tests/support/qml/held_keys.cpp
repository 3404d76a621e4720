/*
 * Sends auto-repeat key presses straight to an item's window, with no key releases between them.
 */
#include "support/qml/held_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvanta::testing {

void HeldKeys::repeat(QQuickItem* anyItemOfWindow, int key, int times) {
    // Without an item or a window nothing is sent.
    if (!anyItemOfWindow || !anyItemOfWindow->window()) return;
    for (int i = 0; i < times; ++i) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
        QGuiApplication::sendEvent(anyItemOfWindow->window(), &event);
    }
}

}  // namespace orvanta::testing
