#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// Paints the page colour outside a quarter circle in one corner of its box, so that a pane's
// content, clipped to a rectangle, shows rounded corners under either renderer.
class PaneCornerMask : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    Q_PROPERTY(int corner READ corner WRITE setCorner NOTIFY changed)

public:
    explicit PaneCornerMask(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    int corner() const { return corner_; }
    void setCorner(int corner);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor color_ = Qt::black;
    int corner_ = 0;
};

}  // namespace orvanta
