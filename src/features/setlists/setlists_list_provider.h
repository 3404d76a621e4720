#pragma once

#include "app/registry/provider.h"
#include "core/async/subscription.h"
#include "core/repositories/setlist_repository.h"
#include "features/setlists/setlist_list_model.h"

#include <QObject>
#include <QString>

#include <memory>

namespace orvanta {

// Every stored setlist, fully loaded, newest first: the repository's all-setlists stream, watched
// from the first read for as long as the provider lives. The rows follow each emission through
// the keyed model; the state says whether the first list or an error has come.
class SetlistsListProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(orvanta::SetlistListModel* model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Status { Loading, Ready, Error };
    Q_ENUM(Status)

    explicit SetlistsListProvider(std::shared_ptr<SetlistRepository> setlists, QObject* parent = nullptr);

    Status status() const { return status_; }
    // "Error: <error>" while the last emission was an error.
    QString errorText() const { return errorText_; }
    SetlistListModel* model() { return &model_; }
    int count() const { return model_.rowCount(); }
    const std::vector<Setlist>& setlists() const { return model_.items(); }
    // The listed setlist's title, empty when none has the id.
    Q_INVOKABLE QString titleOf(const QString& id) const;

signals:
    void statusChanged();
    void countChanged();
    // After every emission (a new list or an error).
    void emitted();

private:
    void setStatus(Status status, QString errorText);

    std::shared_ptr<SetlistRepository> setlists_;
    SetlistListModel model_;
    Status status_ = Status::Loading;
    QString errorText_;
    Subscription subscription_;
};

extern const Provider<SetlistsListProvider> setlistsListProvider;

}  // namespace orvanta
