#pragma once

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// One step of the type scale: font (family, pixel size, weight, letter spacing) and colour;
// lineHeight in pixels when the style fixes it (the numeric display styles), else 0.
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(ovTextStyle)
    QML_UNCREATABLE("Text styles come from Theme.")
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(int lineHeight MEMBER lineHeight CONSTANT)

public:
    QFont font;
    QColor color;
    int lineHeight = 0;
};

}  // namespace orvanta
