#pragma once

#include "app/registry/registry.h"

#include <QObject>

#include <functional>

class QQmlEngine;

namespace orvanta::testing {

// Every QML test file gets a QML engine of its own and, here, a registry of its own on fakes, for
// the variant named by ORVANTA_TEST_VARIANT ("desktop" unless "mobile"). A runner may replace more
// entries through `extra` (see TestAppRegistry). The registry is torn down after its engine.
class QmlTestSetup : public QObject {
    Q_OBJECT

public:
    explicit QmlTestSetup(std::function<void(RegistryOverrides&)> extra = {}) : extra_(std::move(extra)) {}

public slots:
    // As the start-up does: one locale, the plain controls style under the kit's controls.
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);

private:
    std::function<void(RegistryOverrides&)> extra_;
};

}  // namespace orvanta::testing
