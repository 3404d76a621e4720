/*
 * Builds the all-setlists provider. The constructor hands the repository's stream and the model to
 * follow, and titleOf searches the rows currently held.
 */
#include "features/setlists/setlists_list_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"

namespace orvanta {

SetlistsListProvider::SetlistsListProvider(std::shared_ptr<SetlistRepository> setlists, QObject* parent)
    : WatchedListProvider(parent), setlists_(std::move(setlists)) {
    // Subscribes once, at construction.
    follow(setlists_->watchAllSetlists(), model_);
}

// Scans the rows in order and returns the first match's title, or an empty QString when no listed
// setlist has the id.
QString SetlistsListProvider::titleOf(const QString& id) const {
    for (const Setlist& setlist : model_.items())
        if (setlist.id == id) return setlist.title;
    return {};
}

const Provider<SetlistsListProvider> setlistsListProvider{
    QStringLiteral("setlistsListProvider"),
    [](Registry& registry) { return std::make_shared<SetlistsListProvider>(registry.get(setlistRepositoryProvider)); }};

}  // namespace orvanta
