#pragma once

class QQmlEngine;

namespace orvanta {

// Root level INFO and one console sink; a second call does nothing.
void initializeAppLogging();

// Errors the QML engine reports (binding, type and script errors): the toolkit's own text on the
// console, then SEVERE on "UiToolkit" with the error's description.
void installUiToolkitErrorHandler(QQmlEngine& engine);

}  // namespace orvanta
