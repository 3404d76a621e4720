#pragma once

#include "core/widgets/render_thread_shared.h"
#include "core/widgets/shadow_mask.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta {

// A glow or drop shadow cast by the item's own box (rounded by `radius`, grown by `spread`, blurred by
// `blur`) in `color`. It paints outside its bounds and never takes input. The blurred image is cached
// per shape and colour and drawn as a plain texture, so the software and GL renderers show the same;
// fading goes through the item's opacity only, which leaves the cached image untouched.
class OVShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY spreadChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Left/top edge of the painted image relative to the item, for tests and layout checks.
    Q_PROPERTY(QRectF paintedRect READ paintedRect NOTIFY paintedRectChanged)

public:
    explicit OVShadow(QQuickItem* parent = nullptr);
    ~OVShadow() override;

    QColor color() const { return state_.get(&State::color); }
    void setColor(const QColor& color);
    qreal blur() const { return state_.get(&State::blur); }
    void setBlur(qreal blur);
    qreal spread() const { return state_.get(&State::spread); }
    void setSpread(qreal spread);
    qreal radius() const { return state_.get(&State::radius); }
    void setRadius(qreal radius);
    QRectF paintedRect() const { return state_.get(&State::paintedRect); }

signals:
    void colorChanged();
    void blurChanged();
    void spreadChanged();
    void radiusChanged();
    void paintedRectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // The properties the render thread paints from, and the rectangle it painted.
    struct State {
        QColor color = Qt::black;
        qreal blur = 0;
        qreal spread = 0;
        qreal radius = 0;
        QRectF paintedRect;
    };

    ShadowShape shapeFor(const State& state, qreal dpr) const;
    void setPaintedRect(const QRectF& rect);

    RenderThreadShared<State> state_;
    std::shared_ptr<const TintedShadow> shown_;  // the image the node's texture was made from
};

// Fades a glow to `opacity` and hides it at 0, so a glow at rest costs the scene nothing.
inline void showGlowAt(QQuickItem* glow, double opacity) {
    glow->setOpacity(opacity);
    glow->setVisible(opacity > 0);
}

}  // namespace orvanta
