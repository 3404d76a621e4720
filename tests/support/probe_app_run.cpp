/*
 * Launches the application as a child process with its own home, config and data folders,
 * offscreen Qt and SDL's dummy audio. It collects stdout and stderr merged until the process
 * exits, the deadline passes or the output triggers a terminate.
 */
#include "support/probe_app_run.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace orvanta::testing {

ProbeAppRun runProbeApp(const QString& binary, const QString& probeRoot, const QString& home,
                        const std::optional<QRegularExpression>& terminateOn) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(binary, {"--root", probeRoot});
    ProbeAppRun run;
    // A process that never started gives empty output and no exit code.
    if (!app.waitForStarted(10000)) return run;

    // Generous: a loaded machine starts the application slowly.
    const QDeadlineTimer deadline(90000);
    bool terminated = false;
    while (app.state() == QProcess::Running && !deadline.hasExpired()) {
        // Waits at most a second at a time, so the deadline and the match are checked again even
        // when the app prints nothing.
        app.waitForReadyRead(1000);
        run.output += QString::fromUtf8(app.readAll());
        // The whole output so far is matched, so a pattern split across reads still hits;
        // terminated keeps the signal from being sent twice.
        if (!terminated && terminateOn && terminateOn->match(run.output).hasMatch()) {
            terminated = true;
            app.terminate();
        }
    }
    if (app.state() == QProcess::Running) {
        app.kill();
        app.waitForFinished(5000);
    }
    run.output += QString::fromUtf8(app.readAll());
    // A killed or crashed process leaves exitCode empty.
    if (app.exitStatus() == QProcess::NormalExit) run.exitCode = app.exitCode();
    return run;
}

}  // namespace orvanta::testing
