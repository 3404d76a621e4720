/*
 * Starts a private pulseaudio process in a given folder, points this process's PulseAudio
 * variables at it, and drives it through short-lived pactl and parec child processes. The
 * constructor saves the old values of four variables and sets the new ones. It writes a startup
 * script that opens the native socket and loads one null sink per entry, launches the server, and
 * waits in waitUntilAnswering for the socket and a successful pactl info. It throws IoError with
 * the server's output on failure. Every later command goes through pactl; removeSink and
 * sinksOfPlaybackStreams parse its tab-separated "list short" output. The destructor stops the
 * server and restores the saved variables.
 */
#include "pulse_test_server.h"

#include "core/errors/orvanta_error.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>

namespace orvanta::testing {

namespace {

using namespace std::chrono_literals;

// Bounds each wait on a child process: starting, finishing, answering, and the socket polling in
// waitUntilAnswering.
constexpr int kTimeoutMs = 10000;
// parec records mono at this rate, and monitorPeak derives the byte count it waits for from the
// same value.
constexpr int kRecordRate = 44100;

// pactl's "list short" rows: tab-separated columns.
std::vector<QStringList> shortRows(const QString& output) {
    // Empty lines are dropped, so a trailing newline adds no row, and cells are not trimmed;
    // "3\tmodule-null-sink\tsink_name=a\n" gives one row {"3", "module-null-sink", "sink_name=a"}.
    std::vector<QStringList> rows;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char('\t')));
    return rows;
}

// The arguments of module-null-sink. A module argument's value may be quoted; the property
// list inside quotes its own value.
QString nullSinkArguments(const NullSink& sink) {
    // For name "a" and description "Fake Speakers" this yields sink_name=a
    // sink_properties='device.description="Fake Speakers"'; the outer single quotes keep a
    // description with spaces inside one module argument.
    return QStringLiteral("sink_name=%1 sink_properties='device.description=\"%2\"'").arg(sink.name, sink.description);
}

}  // namespace

PulseTestServer::PulseTestServer(const QString& folder, const std::vector<NullSink>& sinks) {
    const QDir dir(folder);
    // The server's runtime and state paths point at these two subfolders, so nothing is written
    // outside the folder.
    dir.mkpath(QStringLiteral("runtime"));
    dir.mkpath(QStringLiteral("state"));
    // The native protocol module listens on this path, and PULSE_SERVER carries it with a "unix:"
    // prefix.
    const QString socket = dir.filePath(QStringLiteral("native"));
    const std::vector<std::pair<QByteArray, QString>> variables{
        {"PULSE_SERVER", QStringLiteral("unix:") + socket},
        {"PULSE_RUNTIME_PATH", dir.filePath(QStringLiteral("runtime"))},
        {"PULSE_STATE_PATH", dir.filePath(QStringLiteral("state"))},
        {"HOME", folder},
    };
    // Copied before the loop changes anything, then given the same four values, so the server and
    // every pactl or parec child see them whatever the process environment holds later.
    environment_ = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) {
        // Keeps unset apart from set-to-empty, so the destructor can unset a variable instead of
        // leaving it empty.
        previousVariables_.emplace_back(name, qEnvironmentVariableIsSet(name.constData())
                                                  ? std::optional<QByteArray>(qgetenv(name.constData()))
                                                  : std::nullopt);
        qputenv(name.constData(), value.toUtf8());
        environment_.insert(QString::fromLatin1(name), value);
    }

    // The whole setup in one startup script, so the server answers with its sinks in place.
    QStringList script{QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=") + socket};
    for (const NullSink& sink : sinks)
        script.append(QStringLiteral("load-module module-null-sink ") + nullSinkArguments(sink));
    // With no sinks there is no set-default-sink line, and the server keeps whatever default it
    // chooses.
    if (!sinks.empty()) script.append(QStringLiteral("set-default-sink ") + sinks.front().name);
    const QString scriptPath = dir.filePath(QStringLiteral("server.pa"));
    QFile scriptFile(scriptPath);
    // A failed open and a failed write both throw; the lines are joined by newlines and end with
    // one.
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script.join(QLatin1Char('\n')).toUtf8() + '\n') < 0)
        throw IoError(QStringLiteral("Could not write %1.").arg(scriptPath));
    scriptFile.close();

    server_.setProcessEnvironment(environment_);
    // Merged channels let the readAll in waitUntilAnswering return the server's stderr log
    // together with its stdout.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server along instead of leaving it running.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -n -F: our script instead of the default one (no hardware, D-Bus or session modules);
    // --system=false with HOME in the folder: a per-user server that also runs as root.
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("-F"), scriptPath, QStringLiteral("--daemonize=no"),
                   QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                   QStringLiteral("--log-level=error")});
    // This only confirms the program launched; readiness is checked by waitUntilAnswering.
    if (!server_.waitForStarted(kTimeoutMs))
        throw IoError(QStringLiteral("Could not run pulseaudio (scripts/install_deps.sh installs it): %1")
                          .arg(server_.errorString()));
    waitUntilAnswering(socket);
}

// Polls every 5 ms until the socket file exists, the server exits or 10 s pass, then lets one
// pactl info decide. A timeout falls through to pactl, which then fails. On any failure the server
// is killed and reaped before the throw, so the message carries all of its output.
void PulseTestServer::waitUntilAnswering(const QString& socket) {
    QElapsedTimer waited;
    waited.start();
    // The socket appears once the startup script ran; polling for it costs no process start.
    while (!QFile::exists(socket) && server_.state() == QProcess::Running && waited.elapsed() < kTimeoutMs)
        QThread::msleep(5);
    QString problem;
    // If the loop ended because the server exited, pactl is not tried.
    if (server_.state() == QProcess::Running) {
        try {
            pactl({QStringLiteral("info")});
            return;
        } catch (const IoError& error) {
            problem = error.text();
        }
    } else {
        problem = QStringLiteral("it exited");
    }
    server_.kill();
    // Reaping before readAll makes the server's output up to its exit part of the error text.
    server_.waitForFinished(kTimeoutMs);
    throw IoError(QStringLiteral("The PulseAudio test server did not start: %1\n%2")
                      .arg(problem, QString::fromLocal8Bit(server_.readAll())));
}

// SIGTERM first, so the server can shut down; kill follows only if it is still running after the
// timeout.
PulseTestServer::~PulseTestServer() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(kTimeoutMs)) {
            server_.kill();
            server_.waitForFinished(kTimeoutMs);
        }
    }
    for (const auto& [name, value] : previousVariables_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

// Each call is a fresh process with environment_, so it addresses this server only. A hang, a
// crash or a nonzero exit becomes IoError, which includes the trimmed stderr when the tool ran to
// an exit. Success returns stdout decoded as local 8-bit text.
QString PulseTestServer::pactl(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(QStringLiteral("pactl"), arguments);
    if (!tool.waitForStarted(kTimeoutMs))
        throw IoError(QStringLiteral("Could not run pactl (scripts/install_deps.sh installs it): %1")
                          .arg(tool.errorString()));
    // The tool is killed and reaped before the throw, so no pactl process outlives the call.
    if (!tool.waitForFinished(kTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        throw IoError(QStringLiteral("pactl %1 did not finish.").arg(arguments.join(QLatin1Char(' '))));
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw IoError(QStringLiteral("pactl %1 failed: %2")
                          .arg(arguments.join(QLatin1Char(' ')),
                               QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()));
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

void PulseTestServer::addSink(const NullSink& sink) {
    // Each argument is its own argv entry, so the single quotes reach pulseaudio's module argument
    // parser and not a shell; the new sink is not added to sinkNames_.
    pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + sink.name,
           QStringLiteral("sink_properties='device.description=\"%1\"'").arg(sink.description)});
}

// Matches the module whose argument string, split on spaces, holds exactly "sink_name=<name>", so
// removing "a" never unloads "ab". It unloads the first match only and throws when nothing
// matches.
void PulseTestServer::removeSink(const QString& sinkName) {
    const QString argument = QStringLiteral("sink_name=") + sinkName;
    for (const QStringList& row : shortRows(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}))) {
        if (row.size() >= 3 && row[2].split(QLatin1Char(' ')).contains(argument)) {
            pactl({QStringLiteral("unload-module"), row[0]});
            return;
        }
    }
    throw IoError(QStringLiteral("No module plays sink %1.").arg(sinkName));
}

// Column 1 of a sink-input row is its sink's index. An index missing from sinkNames_ triggers one
// full re-read of the sink list. An index still unknown afterwards is reported as "#" plus the
// index, e.g. "#7", and triggers a re-read again for each further row that names it.
QStringList PulseTestServer::sinksOfPlaybackStreams() {
    const auto rows = shortRows(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}));
    QStringList sinks;
    for (const QStringList& row : rows) {
        if (row.size() < 2) continue;
        if (!sinkNames_.contains(row[1])) {  // sink indices are never reused: look each up once
            for (const QStringList& sink : shortRows(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})))
                if (sink.size() >= 2) sinkNames_[sink[0]] = sink[1];
        }
        const auto name = sinkNames_.find(row[1]);
        sinks.append(name == sinkNames_.end() ? QStringLiteral("#") + row[1] : name->second);
    }
    return sinks;
}

// parec writes raw float32le mono samples. The event loop runs for up to 10 s until the wanted
// bytes are buffered, then parec is stopped either way. Too little data throws with parec's
// stderr; otherwise the result is the largest absolute sample, 0 for silence.
float PulseTestServer::monitorPeak(const QString& sinkName, std::chrono::milliseconds length) const {
    QProcess recorder;
    recorder.setProcessEnvironment(environment_);
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("--device=") + sinkName + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                    QStringLiteral("--format=float32le"), QStringLiteral("--channels=1"),
                    QStringLiteral("--rate=%1").arg(kRecordRate)});
    if (!recorder.waitForStarted(kTimeoutMs))
        throw IoError(QStringLiteral("Could not run parec (scripts/install_deps.sh installs it): %1")
                          .arg(recorder.errorString()));
    // Multiplying before dividing keeps precision: 100 ms gives 4 * 44100 * 100 / 1000 = 17640
    // bytes, i.e. 4410 samples.
    const qint64 wanted = static_cast<qint64>(sizeof(float)) * kRecordRate * length.count() / 1000;
    const bool recorded = runLoopUntil([&] { return recorder.bytesAvailable() >= wanted; }, 10s);
    recorder.terminate();
    if (!recorder.waitForFinished(kTimeoutMs)) {
        recorder.kill();
        recorder.waitForFinished();
    }
    if (!recorded)
        throw IoError(QStringLiteral("parec recorded too little from %1.monitor: %2")
                          .arg(sinkName, QString::fromLocal8Bit(recorder.readAllStandardError()).trimmed()));
    // left(wanted) drops samples recorded while parec was being stopped, so the peak covers the
    // requested length only.
    const QByteArray raw = recorder.readAllStandardOutput().left(wanted);
    float peak = 0.0f;
    // Only whole 4-byte samples are read; a trailing partial sample is ignored.
    for (qsizetype at = 0; at + 4 <= raw.size(); at += 4) {
        float sample = 0.0f;
        std::memcpy(&sample, raw.constData() + at, sizeof sample);
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

}  // namespace orvanta::testing
