/*
 * Hands out one SetlistDetailsWatch per setlist id through the watches_ cache, so callers asking
 * for the same id can share one subscription. Each watch keeps the latest optional setlist or
 * error text and emits changed.
 */
#include "features/setlists/setlist_details_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "core/errors/orvanta_error.h"

namespace orvanta {

SetlistDetailsWatch::SetlistDetailsWatch(SetlistRepository& setlists, QString id) : id_(std::move(id)) {
    subscription_ = setlists.watchSetlistById(id_).subscribe(
        [this](const std::optional<Setlist>& setlist) {
            setlist_ = setlist;
            // A successful value clears any earlier error.
            errorText_.clear();
            loaded_ = true;
            emit changed();
        },
        [this](std::exception_ptr error) {
            // An error leaves setlist_ as it was, so the last good setlist stays readable.
            errorText_ = orvanta::errorText(error);
            loaded_ = true;
            emit changed();
        });
}

std::shared_ptr<SetlistDetailsWatch> SetlistDetailsProvider::watch(const QString& id) {
    // watches_ is keyed by id; the lambda builds the watch for that id when the cache needs a new
    // one.
    return watches_.get(id, [&] { return std::make_shared<SetlistDetailsWatch>(*setlists_, id); });
}

std::size_t SetlistDetailsProvider::watchedCount() { return watches_.count(); }

const Provider<SetlistDetailsProvider> setlistDetailsProvider{
    QStringLiteral("setlistDetailsProvider"),
    [](Registry& registry) { return std::make_shared<SetlistDetailsProvider>(registry.get(setlistRepositoryProvider)); }};

}  // namespace orvanta
