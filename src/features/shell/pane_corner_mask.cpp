#include "features/shell/pane_corner_mask.h"

#include <QPainter>
#include <QPainterPath>

namespace orvanta {

PaneCornerMask::PaneCornerMask(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PaneCornerMask::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit changed();
}

void PaneCornerMask::setCorner(int corner) {
    if (corner == corner_) return;
    corner_ = corner;
    update();
    emit changed();
}

void PaneCornerMask::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) return;
    const bool right = corner_ == 1 || corner_ == 3;
    const bool bottom = corner_ == 2 || corner_ == 3;
    // The circle of the rounded corner has its centre at the box's inner corner.
    const QPointF centre(right ? 0 : w, bottom ? 0 : h);
    QPainterPath mask;
    mask.addRect(QRectF(0, 0, w, h));
    QPainterPath inside;
    inside.addEllipse(centre, w, h);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(mask.subtracted(inside), color_);
}

}  // namespace orvanta
