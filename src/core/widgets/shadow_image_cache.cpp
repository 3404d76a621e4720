/*
 * Keeps one LRU list of tinted shadow images keyed by shape and colour, under one mutex. tinted()
 * finds or builds an entry, reusing another colour's mask for the same shape, moves it to the
 * front and then trims from the back down to the byte budget.
 */
#include "core/widgets/shadow_image_cache.h"

namespace orvanta {

ShadowImageCache::ShadowImageCache(qsizetype byteBudget) : budget_(byteBudget) {}

ShadowImageCache& ShadowImageCache::shared() {
    static ShadowImageCache cache;
    return cache;
}

std::shared_ptr<const ShadowMask> ShadowImageCache::maskLocked(const ShadowShape& shape) {
    for (const auto& entry : entries_) {
        if (entry.shape == shape) return entry.mask;
    }
    return std::make_shared<const ShadowMask>(renderShadowMask(shape));
}

std::shared_ptr<const TintedShadow> ShadowImageCache::tinted(const ShadowShape& shape, QColor color) {
    const QRgb rgba = color.rgba();
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->shape == shape && it->color == rgba) {
            // splice relinks the node without invalidating it, so it->tinted is still valid after
            // the move to the front.
            entries_.splice(entries_.begin(), entries_, it);
            return it->tinted;
        }
    }
    Entry entry{shape, rgba, maskLocked(shape), nullptr};
    entry.tinted = std::make_shared<const TintedShadow>(tintShadow(*entry.mask, color));
    entries_.push_front(std::move(entry));
    // Copied before trimming; a caller's shared pointer keeps the image alive after its entry is
    // evicted.
    auto result = entries_.front().tinted;
    trimLocked();
    return result;
}

void ShadowImageCache::trimLocked() {
    const auto bytes = [](const Entry& e) { return e.mask->alpha.sizeInBytes() + e.tinted->image.sizeInBytes(); };
    qsizetype total = 0;
    for (const auto& entry : entries_) total += bytes(entry);
    // The list never drops below one entry, even when that entry alone exceeds the budget.
    while (entries_.size() > 1 && total > budget_) {
        total -= bytes(entries_.back());
        entries_.pop_back();
    }
}

void ShadowImageCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace orvanta
