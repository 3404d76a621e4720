#include "core/widgets/ov_shadow.h"

#include "core/widgets/shadow_image_cache.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace orvanta {

OVShadow::OVShadow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

OVShadow::~OVShadow() = default;

namespace {
// Sizes closer than qFuzzyCompare tells apart draw the same glow.
const auto sameSize = [](qreal a, qreal b) { return qFuzzyCompare(a, b); };
}  // namespace

void OVShadow::setColor(const QColor& color) {
    if (!state_.set(&State::color, color)) return;
    emit colorChanged();
    update();
}

void OVShadow::setBlur(qreal blur) {
    if (!state_.set(&State::blur, blur, sameSize)) return;
    emit blurChanged();
    update();
}

void OVShadow::setSpread(qreal spread) {
    if (!state_.set(&State::spread, spread, sameSize)) return;
    emit spreadChanged();
    update();
}

void OVShadow::setRadius(qreal radius) {
    if (!state_.set(&State::radius, radius, sameSize)) return;
    emit radiusChanged();
    update();
}

void OVShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

ShadowShape OVShadow::shapeFor(const State& state, qreal dpr) const {
    // Quarter pixels are as fine as a key needs to be; finer differences are not visible in a blur.
    const auto quarter = [](double v) { return std::round(v * 4.0) / 4.0; };
    return ShadowShape{static_cast<int>(std::lround(width() * dpr)), static_cast<int>(std::lround(height() * dpr)),
                       quarter(state.radius * dpr), quarter(state.blur * dpr), quarter(state.spread * dpr)};
}

void OVShadow::setPaintedRect(const QRectF& rect) {
    if (!state_.set(&State::paintedRect, rect)) return;
    // The node is updated on the render thread; the property lives on the item's thread.
    QMetaObject::invokeMethod(this, [this] { emit paintedRectChanged(); }, Qt::QueuedConnection);
}

void OVShadow::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // A hidden glow was left as it was (see updatePaintNode); shown again, it paints its current shape.
    if (change == ItemVisibleHasChanged && value.boolValue) update();
}

QSGNode* OVShadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    // The scene graph updates hidden items too. Most glows wait hidden for a hover or a state (every
    // tile and button has one), and blurring each new size is the expensive part of a page's first
    // frame, so a hidden glow keeps its node as it is until it is shown.
    if (!isVisible()) return oldNode;
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const State state = state_.snapshot();
    auto image =
        state.color.alpha() == 0 ? nullptr : ShadowImageCache::shared().tinted(shapeFor(state, dpr), state.color);
    if (!image || image->image.isNull()) {
        delete node;
        shown_.reset();
        setPaintedRect({});
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        // Drawn at its own size: no filtering needed, and the software renderer keeps its fast
        // unscaled blit (a smooth transform would resample every pixel on every frame).
        node->setFiltering(QSGTexture::Nearest);
        shown_.reset();
    }
    if (image != shown_) {
        node->setTexture(window()->createTextureFromImage(image->image));
        shown_ = image;
    }
    const QRectF rect(image->origin.x() / dpr, image->origin.y() / dpr, image->image.width() / dpr,
                      image->image.height() / dpr);
    node->setRect(rect);
    setPaintedRect(rect);
    return node;
}

}  // namespace orvanta
