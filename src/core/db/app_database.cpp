#include "core/db/app_database.h"

#include "core/db/preset_dao.h"
#include "core/db/setlist_dao.h"
#include "core/db/song_dao.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

// core_ is declared before the DAOs, so it already exists when each DAO constructor receives
// *this.
AppDatabase::AppDatabase(DatabaseOptions options)
    : core_(std::make_shared<DatabaseCore>(std::move(options))),
      songDao_(std::make_unique<SongDao>(*this)),
      setlistDao_(std::make_unique<SetlistDao>(*this)),
      presetDao_(std::make_unique<PresetDao>(*this)) {}

// Defined here, where the DAO types are complete, so unique_ptr can delete them; the DAOs are
// destroyed before core_.
AppDatabase::~AppDatabase() = default;

SongDao& AppDatabase::songDao() { return *songDao_; }

SetlistDao& AppDatabase::setlistDao() { return *setlistDao_; }

PresetDao& AppDatabase::presetDao() { return *presetDao_; }

QCoro::Task<void> AppDatabase::idle() { co_await core_->whenIdle(); }

}  // namespace orvanta
