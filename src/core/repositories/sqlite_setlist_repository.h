#pragma once

#include "core/repositories/setlist_repository.h"
#include "core/validation/setlist_write_validator.h"

namespace orvanta {

class SetlistDao;

// The setlist repository over the database's setlist data-access object.
class SqliteSetlistRepository final : public SetlistRepository {
public:
    SqliteSetlistRepository(SetlistDao& dao, SetlistWriteValidator validator = {}) : dao_(dao), validator_(validator) {}

    // StateError "Setlist not found: <id>" when there is none.
    QCoro::Task<Setlist> loadSetlist(QString id) override;
    QCoro::Task<std::vector<Setlist>> getAllSetlists() override;
    Stream<std::vector<Setlist>> watchAllSetlists() override;
    Stream<std::optional<Setlist>> watchSetlistById(QString id) override;
    QCoro::Task<void> saveSetlist(Setlist setlist) override;
    QCoro::Task<void> deleteSetlist(QString id) override;

private:
    SetlistDao& dao_;
    SetlistWriteValidator validator_;
};

}  // namespace orvanta
