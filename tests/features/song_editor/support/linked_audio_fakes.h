#pragma once

#include "core/async/ui_delay.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_path_repair_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta::testing {

// Repairs the paths it was told to, records every path it was asked about.
class ScriptedPathRepair final : public LinkedAudioPathRepairService {
public:
    QHash<QString, QString> moved;  // stored path -> where the file is now
    QStringList asked;

    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) override {
        asked << file.filePath;
        if (moved.contains(file.filePath)) file.filePath = moved.value(file.filePath);
        co_return file;
    }
};

// A clip per path (an empty clip for unknown paths, as the desktop loader gives for a missing file),
// a failure per path, and a delay per path on the test's virtual UI time.
class ScriptedClipLoader final : public LinkedAudioClipLoader {
public:
    explicit ScriptedClipLoader(std::shared_ptr<UiScheduler> scheduler) : scheduler_(std::move(scheduler)) {}

    QHash<QString, ExportAudioClip> clips;
    QHash<QString, QString> failures;
    QHash<QString, int> delays;
    QStringList asked;

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) override {
        const QString path = file.filePath;
        asked << path;
        if (const int ms = delays.value(path); ms > 0) co_await uiDelay(scheduler_, std::chrono::milliseconds(ms));
        if (failures.contains(path)) throw IoError(failures.value(path));
        co_return clips.value(path, ExportAudioClip({}, 44100, 1));
    }

private:
    std::shared_ptr<UiScheduler> scheduler_;
};

// A mono clip of that many milliseconds at 1 kHz, at half level.
inline ExportAudioClip clipOfMillis(int millis) {
    return ExportAudioClip(std::vector<float>(static_cast<std::size_t>(millis), 0.5f), 1000, 1);
}

// Runs the UI loop until the condition holds (work that hops through a worker thread needs turns).
inline bool runUntil(const std::function<bool()>& condition, int limitMillis = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMillis) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace orvanta::testing
