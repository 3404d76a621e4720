#pragma once

#include "core/async/stream.h"
#include "core/domain/export_source_loaders.h"
#include "core/domain/setlist.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace orvanta {

// The rest of the system's only door to the stored setlists.
class SetlistRepository : public SetlistExportSourceLoader {
public:
    // Newest creation time first, then by id.
    virtual QCoro::Task<std::vector<Setlist>> getAllSetlists() = 0;
    virtual Stream<std::vector<Setlist>> watchAllSetlists() = 0;
    virtual Stream<std::optional<Setlist>> watchSetlistById(QString id) = 0;
    // A setlist the write validator refuses raises its ArgumentError; nothing is written.
    virtual QCoro::Task<void> saveSetlist(Setlist setlist) = 0;
    virtual QCoro::Task<void> deleteSetlist(QString id) = 0;
};

}  // namespace orvanta
