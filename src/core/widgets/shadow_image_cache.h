#pragma once

#include "core/widgets/shadow_mask.h"

#include <QColor>

#include <list>
#include <memory>
#include <mutex>

namespace orvanta {

// Blurred masks and their tinted images, computed once per shape (and colour) and shared by every
// glow of that shape: the 32 beat dots share one, an orb is blurred once per size. Bounded by bytes,
// least recently used first out. Safe to use from the render thread.
class ShadowImageCache {
public:
    explicit ShadowImageCache(qsizetype byteBudget = 48 * 1024 * 1024);

    static ShadowImageCache& shared();

    std::shared_ptr<const TintedShadow> tinted(const ShadowShape& shape, QColor color);
    void clear();

private:
    struct Entry {
        ShadowShape shape;
        QRgb color = 0;
        std::shared_ptr<const ShadowMask> mask;
        std::shared_ptr<const TintedShadow> tinted;
    };
    std::shared_ptr<const ShadowMask> maskLocked(const ShadowShape& shape);
    void trimLocked();

    std::mutex mutex_;
    qsizetype budget_;
    std::list<Entry> entries_;  // most recent first
};

}  // namespace orvanta
