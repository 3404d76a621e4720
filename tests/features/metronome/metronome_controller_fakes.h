#pragma once

#include "core/async/stream.h"
#include "core/audio/fakes/manual_latch.h"
#include "core/errors/orvanta_error.h"
#include "core/preferences/metronome_settings_repository.h"
#include "core/repositories/preset_repository.h"
#include "core/timing/tap_tempo_detector.h"
#include "core/validation/preset_write_validator.h"

#include <algorithm>
#include <ostream>
#include <optional>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace orvanta::testing {

// Metronome settings in memory: what load() yields or raises, every saved record, failures on demand.
class FakeMetronomeSettings final : public MetronomeSettingsRepository {
public:
    QCoro::Task<MetronomeScreenState> load() override {
        co_await loadLatch;
        // A set loadError makes load() throw after the latch instead of returning the stored
        // record.
        if (loadError) throw FormatError(*loadError);
        MetronomeScreenState result = stored;
        co_return result;
    }
    QCoro::Task<void> save(MetronomeScreenState state) override {
        co_await saveLatch;
        // saveCalls also counts failed attempts, while saved holds only the records that
        // succeeded.
        ++saveCalls;
        // Each failure uses up one of failSaves. With failSaves = 1, only the first save throws
        // and later ones are recorded.
        if (failSaves > 0) {
            --failSaves;
            throw IoError(QStringLiteral("disk full"));
        }
        saved.push_back(std::move(state));
    }

    MetronomeScreenState stored = MetronomeScreenState::initial();
    std::optional<QString> loadError;
    int failSaves = 0;
    int saveCalls = 0;
    std::vector<MetronomeScreenState> saved;
    ManualLatch loadLatch;
    ManualLatch saveLatch;
};

// Presets in memory behind the real write validator; watchers get every change.
class FakePresetRepository final : public PresetRepository {
public:
    QCoro::Task<std::vector<MetronomePreset>> getAllPresets() override {
        auto copy = presets;
        co_return copy;
    }
    Stream<std::vector<MetronomePreset>> watchAllPresets() override { return changes.stream(); }
    QCoro::Task<void> savePreset(MetronomePreset preset) override {
        co_await writeLatch;
        // An injected error fails the write before validation, so the list stays unchanged and
        // watchers get nothing.
        if (writeError) throw IoError(*writeError);
        PresetWriteValidator{}.validate(preset);
        // Saving acts as an upsert by id. The list is kept ordered by name, with the id breaking
        // ties, so watchers always see a stable order.
        std::erase_if(presets, [&](const auto& p) { return p.id == preset.id; });
        presets.push_back(std::move(preset));
        std::sort(presets.begin(), presets.end(),
                  [](const auto& a, const auto& b) { return std::pair(a.name, a.id) < std::pair(b.name, b.id); });
        changes.add(presets);
    }
    QCoro::Task<void> deletePreset(QString id) override {
        co_await writeLatch;
        if (writeError) throw IoError(*writeError);
        // Deleting an unknown id still publishes the unchanged list.
        std::erase_if(presets, [&](const auto& p) { return p.id == id; });
        changes.add(presets);
    }

    std::vector<MetronomePreset> presets;
    std::optional<QString> writeError;
    ManualLatch writeLatch;
    StreamController<std::vector<MetronomePreset>> changes;
};

// A tap clock the test moves by hand.
class ManualTapTempoClock final : public TapTempoClock {
public:
    std::chrono::microseconds now() const override { return time; }
    std::chrono::microseconds time{0};
};

}  // namespace orvanta::testing
