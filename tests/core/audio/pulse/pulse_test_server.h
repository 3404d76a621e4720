#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <QProcess>

#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace orvanta::testing {

// A sink that plays into nothing; its monitor source carries what it plays.
struct NullSink {
    QString name;         // the server's sink name
    QString description;  // what clients list it as
};

// A private PulseAudio server for tests: runs in its own folder (socket, runtime and state
// files, HOME), with no system daemon, D-Bus or desktop session, and stops with this object.
// While it lives, this process's PulseAudio clients (SDL included) talk to it: the constructor
// points PULSE_SERVER, PULSE_RUNTIME_PATH, PULSE_STATE_PATH and HOME at it and the destructor
// puts them back. Throws IoError, with the server's own output, when it cannot start.
class PulseTestServer {
public:
    // Starts with these sinks, the first one the default.
    PulseTestServer(const QString& folder, const std::vector<NullSink>& sinks);
    ~PulseTestServer();
    PulseTestServer(const PulseTestServer&) = delete;
    PulseTestServer& operator=(const PulseTestServer&) = delete;

    // Runs pactl against this server; returns its output, throws IoError when it fails.
    QString pactl(const QStringList& arguments) const;
    void addSink(const NullSink& sink);
    // Unloads the sink's module: to its clients the device is unplugged.
    void removeSink(const QString& sinkName);
    // The sink of every playback stream on the server, one entry per stream.
    QStringList sinksOfPlaybackStreams();
    // Records the given length of what the sink plays from its monitor (running the UI loop
    // meanwhile) and returns the largest absolute sample in it.
    float monitorPeak(const QString& sinkName, std::chrono::milliseconds length) const;

private:
    void waitUntilAnswering(const QString& socket);

    QProcessEnvironment environment_;
    QProcess server_;
    std::map<QString, QString> sinkNames_;  // index -> name, filled as streams are found on sinks
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> previousVariables_;
};

}  // namespace orvanta::testing
