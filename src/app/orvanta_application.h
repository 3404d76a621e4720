#pragma once

#include <QGuiApplication>

namespace orvanta {

// The application object. An error that escapes an event handler is caught here, logged SEVERE
// "Unhandled platform error." on "PlatformDispatcher" and counted as handled, so the loop goes on.
class OrvantaApplication final : public QGuiApplication {
    Q_OBJECT

public:
    OrvantaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orvanta
