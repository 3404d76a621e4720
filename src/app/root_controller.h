#pragma once

#include "app/audio_init.h"
#include "app/audio_lifecycle_observer.h"
#include "app/registry/provider.h"
#include "app/update_check.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace orvanta {

class Registry;
class UiScheduler;

// The root's logic under the window: starts the audio start-up when it is made, keeps the audio lifecycle observer
// while the application shows (it goes, disposing the engine, when the start-up fails), counts the
// external stops, runs the update check once after the first frame on the desktop, and hands the
// window's close to the shut-down.
class RootController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvanta::AudioInit* audioInit READ audioInit CONSTANT)
    // The application (not the failure screen) is what the splash reveals.
    Q_PROPERTY(bool showsApplication READ showsApplication NOTIFY showsApplicationChanged)
    Q_PROPERTY(bool desktop READ isDesktop CONSTANT)

public:
    RootController(Registry& registry, QObject* parent = nullptr);
    ~RootController() override;

    AudioInit* audioInit() const { return audioInit_.get(); }
    bool showsApplication() const { return !audioInit_->failed(); }
    bool isDesktop() const { return desktop_; }

    // The window has drawn its first frame: on the desktop, schedules the one update check.
    Q_INVOKABLE void firstFrameShown();
    // The window asks to close: runs the "shutdown" handler, then the process exits.
    Q_INVOKABLE void shutdown();
    // After every switch of the output device (it may have restarted the engine).
    Q_INVOKABLE void ensureInterruptionHandler();

    void setUpdateDialogHost(UpdateDialogHost* host) { updateDialogHost_ = host; }
    bool hasObserver() const { return observer_ != nullptr; }

signals:
    void showsApplicationChanged();

private:
    void onAudioInitChanged();
    static QCoro::Task<void> checkForUpdate(QPointer<RootController> self);

    Registry& registry_;
    std::shared_ptr<AudioInit> audioInit_;
    std::shared_ptr<UiScheduler> scheduler_;
    bool desktop_;
    bool updateCheckScheduled_ = false;
    std::unique_ptr<AudioLifecycleObserver> observer_;
    UpdateDialogHost* updateDialogHost_ = nullptr;
};

extern const Provider<RootController> rootControllerProvider;

}  // namespace orvanta
