#pragma once

#include "app/registry/provider.h"
#include "core/repositories/setlist_repository.h"
#include "features/setlists/setlist_list_model.h"
#include "features/songs/watched_list_provider.h"

#include <QString>

#include <memory>

namespace orvanta {

// Every stored setlist, fully loaded, newest first: the repository's all-setlists stream, watched
// from the first read for as long as the provider lives. The rows follow each emission through
// the keyed model; the state says whether the first list or an error has come.
class SetlistsListProvider : public WatchedListProvider {
    Q_OBJECT
    Q_PROPERTY(orvanta::SetlistListModel* model READ model CONSTANT)

public:
    explicit SetlistsListProvider(std::shared_ptr<SetlistRepository> setlists, QObject* parent = nullptr);

    SetlistListModel* model() { return &model_; }
    const std::vector<Setlist>& setlists() const { return model_.items(); }
    // The listed setlist's title, empty when none has the id.
    Q_INVOKABLE QString titleOf(const QString& id) const;

private:
    std::shared_ptr<SetlistRepository> setlists_;
    SetlistListModel model_;
};

extern const Provider<SetlistsListProvider> setlistsListProvider;

}  // namespace orvanta
