#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace orvanta {

// SIGTERM, SIGINT and SIGHUP as calls on the UI loop. The signal handler only writes the signal's
// number into a pipe (the one thing that is safe there); the loop reads it and calls onSignal once
// per signal received. One instance per process; once it is gone the three signals are ignored.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void drain();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace orvanta
