#pragma once

#include "core/widgets/render_thread_shared.h"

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

    QColor color() const { return look_.get(&Look::color); }
    void setColor(const QColor& color);
    int corner() const { return look_.get(&Look::corner); }
    void setCorner(int corner);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    struct Look {
        QColor color = Qt::black;
        int corner = 0;
    };
    RenderThreadShared<Look> look_;  // painted on the render thread
};

}  // namespace orvanta
