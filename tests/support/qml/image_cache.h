#pragma once

#include <QObject>

class QQuickItem;

namespace orvanta::testing {

// Qt Quick keeps an image no item shows any more in its cache, and the software renderer frees
// the texture it made from the image only when the cache lets the image go and a frame is drawn
// after that. A window's destructor (Qt 6.4) empties the cache after its last frame, so the
// textures of a test file's images would live on past its window. OrvantaTestCase empties the
// cache while the window still draws, at the end of every file. QML tests get it as the singleton
// ImageCache:
//
//   ImageCache.release(testCase); waitForRendering(testCase)
class ImageCache : public QObject {
    Q_OBJECT
public:
    // Lets go of the cached images no item shows and asks the item's window for a frame, whose
    // sync frees their textures.
    Q_INVOKABLE void release(QQuickItem* anyItemOfWindow);
};

}  // namespace orvanta::testing
