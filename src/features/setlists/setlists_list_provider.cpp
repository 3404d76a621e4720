#include "features/setlists/setlists_list_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "core/errors/orvanta_error.h"

namespace orvanta {

SetlistsListProvider::SetlistsListProvider(std::shared_ptr<SetlistRepository> setlists, QObject* parent)
    : QObject(parent), setlists_(std::move(setlists)) {
    subscription_ = setlists_->watchAllSetlists().subscribe(
        [this](const std::vector<Setlist>& list) {
            const int before = model_.rowCount();
            model_.setItems(list);
            setStatus(Status::Ready, {});
            if (model_.rowCount() != before) emit countChanged();
            emit emitted();
        },
        [this](std::exception_ptr error) {
            setStatus(Status::Error, QStringLiteral("Error: ") + orvanta::errorText(error));
            emit emitted();
        });
}

void SetlistsListProvider::setStatus(Status status, QString errorText) {
    if (status == status_ && errorText == errorText_) return;
    status_ = status;
    errorText_ = std::move(errorText);
    emit statusChanged();
}

QString SetlistsListProvider::titleOf(const QString& id) const {
    for (const Setlist& setlist : model_.items())
        if (setlist.id == id) return setlist.title;
    return {};
}

const Provider<SetlistsListProvider> setlistsListProvider{
    QStringLiteral("setlistsListProvider"),
    [](Registry& registry) { return std::make_shared<SetlistsListProvider>(registry.get(setlistRepositoryProvider)); }};

}  // namespace orvanta
