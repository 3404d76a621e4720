#pragma once

#include "app/registry/provider.h"

#include <QObject>

namespace orvanta {

// How many times audio was stopped from outside (an interruption of the audio session); the live
// controller watches it to bring its state in line. Starts at 0.
class ExternalAudioStopCounter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    int value() const { return value_; }
    void increment() {
        ++value_;
        emit valueChanged(value_);
    }

signals:
    void valueChanged(int value);

private:
    int value_ = 0;
};

extern const Provider<ExternalAudioStopCounter> externalAudioStopCounterProvider;

}  // namespace orvanta
