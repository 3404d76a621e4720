/*
 * Passes preset reads and watches straight to the preset data-access object, and validates each
 * preset before saving it.
 */
#include "core/repositories/sqlite_preset_repository.h"

#include "core/db/preset_dao.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

QCoro::Task<std::vector<MetronomePreset>> SqlitePresetRepository::getAllPresets() {
    co_return co_await dao_.getAllPresets();
}

Stream<std::vector<MetronomePreset>> SqlitePresetRepository::watchAllPresets() { return dao_.watchAllPresets(); }

QCoro::Task<void> SqlitePresetRepository::savePreset(MetronomePreset preset) {
    // Runs before the DAO call, so a refused preset throws out of this task with nothing written.
    validator_.validate(preset);
    auto pending = dao_.savePreset(std::move(preset));
    co_await pending;
}

QCoro::Task<void> SqlitePresetRepository::deletePreset(QString id) {
    auto pending = dao_.deletePreset(std::move(id));
    co_await pending;
}

}  // namespace orvanta
