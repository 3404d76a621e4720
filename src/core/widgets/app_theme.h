#pragma once

#include "core/widgets/theme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// The application's single theme, `AppTheme.dark`, given to both roots (the application and the
// audio failure screen): the engine's Theme singleton itself.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvanta::Theme* dark READ dark CONSTANT)

public:
    using QObject::QObject;
    Theme* dark() const;
};

}  // namespace orvanta
