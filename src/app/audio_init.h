#pragma once

#include "app/registry/provider.h"
#include "core/audio/i_audio_engine.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

// The audio start-up as an asynchronous value: it initialises the engine, then runs the settings
// loads in order (the mixer's, then the metronome's). Loading until it ends, then ready or failed
// with the error's text; it runs once and is never retried. A failure of any step is logged SEVERE
// "Audio engine initialization failed." on "AudioInit" (the loads catch their own failures, so in
// practice only the engine fails it).
class AudioInit final : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)

public:
    enum class Status { Loading, Ready, Failed };
    Q_ENUM(Status)

    using Step = std::function<QCoro::Task<void>()>;

    AudioInit(std::shared_ptr<IAudioEngine> engine, std::vector<Step> settingsLoads, QObject* parent = nullptr);

    // Starts the start-up; later calls do nothing.
    void start();

    Status status() const { return status_; }
    bool loading() const { return status_ == Status::Loading; }
    bool failed() const { return status_ == Status::Failed; }
    QString errorText() const { return errorText_; }

    // Completes when the start-up has ended, well or badly (at once when it has).
    QCoro::Task<void> whenDone();

signals:
    void statusChanged();

private:
    QCoro::Task<void> run();
    void finish(Status status, QString errorText);

    std::shared_ptr<IAudioEngine> engine_;
    std::vector<Step> settingsLoads_;
    bool started_ = false;
    Status status_ = Status::Loading;
    QString errorText_;
};

// Built on its first read, which starts it. Its steps: the engine's initialize, then the loads of
// audioSettingsLoads() in order.
extern const Provider<AudioInit> audioInitProvider;

// The settings loads of the audio start-up, in order, over the registry's controllers.
std::vector<AudioInit::Step> audioSettingsLoads(class Registry& registry);

}  // namespace orvanta
