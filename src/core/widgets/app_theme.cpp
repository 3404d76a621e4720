/*
 * Returns the Theme singleton of the QML engine that owns this object, or null when no engine owns
 * it.
 */
#include "core/widgets/app_theme.h"

#include <QQmlEngine>

namespace orvanta {

Theme* AppTheme::dark() const {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return nullptr;
    return engine->singletonInstance<Theme*>(qmlTypeId("Orvanta.Widgets", 1, 0, "Theme"));
}

}  // namespace orvanta
