/*
 * Masks one corner of a pane by filling its box minus an ellipse centred on the box's inner
 * corner, in the page colour. The colour and corner live in a value that the GUI thread writes and
 * the render thread reads; each setter repaints and signals only when the stored value changed.
 */
#include "features/shell/pane_corner_mask.h"

#include <QPainter>
#include <QPainterPath>

namespace orvanta {

PaneCornerMask::PaneCornerMask(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PaneCornerMask::setColor(const QColor& color) {
    if (!look_.set(&Look::color, color)) return;
    update();
    emit changed();
}

void PaneCornerMask::setCorner(int corner) {
    if (!look_.set(&Look::corner, corner)) return;
    update();
    emit changed();
}

void PaneCornerMask::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) return;
    // The look is copied into a local once, so the corner and colour used below come from the same
    // read.
    const Look look = look_.snapshot();
    const bool right = look.corner == 1 || look.corner == 3;
    const bool bottom = look.corner == 2 || look.corner == 3;
    // The circle of the rounded corner has its centre at the box's inner corner.
    const QPointF centre(right ? 0 : w, bottom ? 0 : h);
    QPainterPath mask;
    mask.addRect(QRectF(0, 0, w, h));
    QPainterPath inside;
    // The radii are w and h, so a box that is not square gets an elliptical curve.
    inside.addEllipse(centre, w, h);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(mask.subtracted(inside), look.color);
}

}  // namespace orvanta
