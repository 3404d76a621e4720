#pragma once

#include "app/registry/provider.h"
#include "core/async/subscription.h"
#include "features/songs/shared_watches.h"
#include "core/repositories/setlist_repository.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

// One watched setlist: the repository's stream of it, from the first holder until the last holder
// lets go.
class SetlistDetailsWatch : public QObject {
    Q_OBJECT

public:
    SetlistDetailsWatch(SetlistRepository& setlists, QString id);

    const QString& id() const { return id_; }
    // Whether the first value (or an error) has come.
    bool loaded() const { return loaded_; }
    // The stored setlist, or none while none has the id.
    const std::optional<Setlist>& setlist() const { return setlist_; }
    // The text of the last error, empty after a value.
    const QString& errorText() const { return errorText_; }

signals:
    void changed();

private:
    QString id_;
    std::optional<Setlist> setlist_;
    QString errorText_;
    bool loaded_ = false;
    Subscription subscription_;
};

// The family of watched setlists by id. A screen holds the watch it was given; holders of one id
// share one watch, and its stream ends when the last of them lets go.
class SetlistDetailsProvider {
public:
    explicit SetlistDetailsProvider(std::shared_ptr<SetlistRepository> setlists) : setlists_(std::move(setlists)) {}

    std::shared_ptr<SetlistDetailsWatch> watch(const QString& id);
    // How many ids are watched now.
    std::size_t watchedCount();

private:
    std::shared_ptr<SetlistRepository> setlists_;
    SharedWatches<SetlistDetailsWatch> watches_;
};

extern const Provider<SetlistDetailsProvider> setlistDetailsProvider;

}  // namespace orvanta
