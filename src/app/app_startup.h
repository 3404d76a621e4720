#pragma once

#include <QUrl>

#include <functional>

namespace orvanta {

class Registry;

struct StartupOptions {
    // The root QML file; empty: the shell's window when the build has one, else the frame's own root.
    QUrl rootUrl;
    // Runs once the root has loaded (probes drive the running application from here).
    std::function<void(Registry&)> onRootLoaded;
};

// The desktop start-up: logging, the application object, the registry (app variant desktop), the
// QML engine with the registry attached, the termination signals wired to the shut-down, the audio
// start-up and the root. Returns the process's exit code when the event loop ends. "--root <url>"
// on the command line replaces the root.
int runOrvanta(int argc, char** argv, StartupOptions options = {});

}  // namespace orvanta
