#include "support/qml/image_cache.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace orvanta::testing {

void ImageCache::release(QQuickItem* anyItemOfWindow) {
    QQuickWindow* window = anyItemOfWindow ? anyItemOfWindow->window() : nullptr;
    if (!window) return;
    // Besides the render loop's own caches, this empties Qt Quick's image cache.
    window->releaseResources();
    window->update();
}

}  // namespace orvanta::testing
