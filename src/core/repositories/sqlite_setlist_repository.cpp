/*
 * Serves setlists from the setlist data-access object. loadSetlist turns an absent setlist into a
 * StateError, and each setlist is validated before a save.
 */
#include "core/repositories/sqlite_setlist_repository.h"

#include "core/db/setlist_dao.h"
#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

QCoro::Task<Setlist> SqliteSetlistRepository::loadSetlist(QString id) {
    // The id is copied rather than moved into the DAO call because the error message below still
    // needs it.
    auto pending = dao_.getSetlistById(id);
    auto setlist = co_await pending;
    if (!setlist) throw StateError(QStringLiteral("Setlist not found: ") + id);
    co_return std::move(*setlist);
}

QCoro::Task<std::vector<Setlist>> SqliteSetlistRepository::getAllSetlists() { co_return co_await dao_.getAllSetlists(); }

Stream<std::vector<Setlist>> SqliteSetlistRepository::watchAllSetlists() { return dao_.watchAllSetlists(); }

Stream<std::optional<Setlist>> SqliteSetlistRepository::watchSetlistById(QString id) {
    return dao_.watchSetlistById(std::move(id));
}

QCoro::Task<void> SqliteSetlistRepository::saveSetlist(Setlist setlist) {
    // A refused setlist throws here, before the DAO is asked to write anything.
    validator_.validate(setlist);
    auto pending = dao_.saveSetlist(std::move(setlist));
    co_await pending;
}

QCoro::Task<void> SqliteSetlistRepository::deleteSetlist(QString id) {
    auto pending = dao_.deleteSetlist(std::move(id));
    co_await pending;
}

}  // namespace orvanta
